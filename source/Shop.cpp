// The right column of the sample's screen: the price list with its Buy buttons and a scrolling
// text box, made with the GUI construction kit.
#include "App.h"
#include "SampleStyle.h"

#include <string>
#include <vector>

#include "core/Alignment.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "runtime/AppClock.h"
#include "runtime/LogMessage.h"

namespace {

// What the shop sells: the title shown, the store's short name (which FormatPrice takes) and the
// product id that buying takes.
struct ShopItem {
  const char* title;
  const char* storeName;
  const char* productId;
};
constexpr ShopItem kShopItems[] = {
    {"Gem bag", "gems_bag", "mv_quarn_gem_bag"},
    {"Gem chest", "gems_chest", "mv_quarn_gem_chest"},
    {"Gem fountain", "gems_fountain", "mv_quarn_gem_fountain"},
    {"Gem rain", "gems_rain", "mv_quarn_gem_rain"},
};
constexpr float kShopTop = 40;
constexpr float kShopRowHeight = 30;
// The prices' right edge, from the column's left.
constexpr float kPriceRight = 160;

constexpr float kAboutGap = 24;
constexpr float kAboutHeight = 220;
constexpr char kAbout[] =
    "`4Blockvale`` is the sample game of the framework. Everything on this screen is made with the "
    "GUI construction kit: labels, buttons, check boxes, the slider, the text field and this text "
    "box, which scrolls with the wheel or a drag.\n\n"
    "Keys: the arrows or W, A, S and D steer (the cross on the panel lights up), P clicks the first "
    "button, B buys the gem bag, Enter starts and ends typing into the text field.\n\n"
    "The prices come from the purchase service, which answers a purchase with a made-up result "
    "three seconds later; the answer is written to the log. Where this box stands when the program "
    "ends is kept in the settings.";

}  // namespace

void App::BuildShop() {
  Entity* root = GetEntityRoot();
  const float left = GetScreenWidthF() - kColumnMargin - kColumnWidth;
  Entity* title = MakeTextLabel(root, "shopTitle", left, kShopTop, "Shop");
  SetEntityFont(title, FONT_LARGE, 0.8f);
  float y = kShopTop + GetEntitySize(title).y + 8;
  for (const ShopItem& item : kShopItems) {
    MakeTextLabel(root, std::string(item.storeName) + "Title", left, y, item.title);
    Entity* price = MakeTextLabel(root, std::string(item.storeName) + "Price", left + kPriceRight, y, "");
    SetEntityAlignment(price, ALIGNMENT_UPPER_RIGHT);
    price->GetVar("color")->SetUInt32(kHint);
    m_priceLabels.push_back(price);
    Entity* buy =
        MakeTextButton(root, std::string(item.storeName) + "Buy", left + kColumnWidth, y, "Buy", true);
    SetEntityAlignment(buy, ALIGNMENT_UPPER_RIGHT);
    const std::string productId = item.productId;
    buy->GetFunction("OnButtonSelected")->connect([this, productId](VariantList*) { Buy(productId); });
    y += kShopRowHeight;
  }
  ShowPrices();
  BuildAboutBox(y + kAboutGap);
}

void App::ShowPrices() {
  std::vector<std::string> prices;
  std::string shown;
  for (size_t i = 0; i < m_priceLabels.size(); ++i) {
    prices.push_back(m_iap.FormatPrice(kShopItems[i].storeName));
    shown += std::string(i == 0 ? "" : ", ") + kShopItems[i].title + " " + prices.back();
  }
  // The labels are set, and the list logged, as it first shows and whenever the purchase service's
  // prices change it.
  if (shown == m_shownPrices) {
    return;
  }
  m_shownPrices = shown;
  for (size_t i = 0; i < m_priceLabels.size(); ++i) {
    SetEntityText(m_priceLabels[i], prices[i].empty() ? "-" : prices[i]);
  }
  LogMessage("Prices: %s", shown.c_str());
}

void App::BuildAboutBox(float top) {
  const float left = GetScreenWidthF() - kColumnMargin - kColumnWidth;
  Entity* text = MakeScrollingTextBox(GetEntityRoot(), "about", Vec2(left, top),
                                      Vec2(kColumnWidth, kAboutHeight), kAbout);
  // The scroll area that holds the text. The kit builds it with its bar outside the area's clip;
  // this brings the bar inside, where it is seen.
  m_aboutBox = text->GetParent()->GetParent();
  m_aboutBox->GetVar("useScrollWidth")->SetUInt32(1);
  Variant* saved = m_settings.VarByName(kAboutScrollSetting);
  if (saved->GetKind() == VARIANT_VEC2) {
    // After the area has fitted its range to the text, which it does 1 ms after it is made.
    VariantList progress;
    progress[0].SetVec2(saved->GetVec2());
    GetMessageManager()->QueueCallComponentFunction(FindScrollComponent(m_aboutBox), 2, "SetProgress",
                                                    &progress, static_cast<int32_t>(AppGameTickRunning()));
  }
}
