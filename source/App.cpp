#include "App.h"

#include "app/GameServices.h"
#include "app/LogMessage.h"
#include "audio/AudioManager.h"
#include "components/Button2DComponent.h"
#include "components/FocusInputComponent.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "components/RectRenderComponent.h"
#include "components/TouchHandlerComponent.h"
#include "core/Alignment.h"
#include "core/Message.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/NineSliceBox.h"
#include "graphics/RectI.h"
#include "graphics/RenderBatcher.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "platform/windows/ClientStackTrace.h"

namespace {

constexpr float kFrameRateLimit = 60;
constexpr char kSettingsFile[] = "save.dat";
// Made by the build's WAV writer (tools/), beside the program.
constexpr char kMusic[] = "audio/music.wav";

// Colours: red, green and blue in the upper three bytes, alpha in the lowest.
constexpr PackedColor kBackground = 0x382A1EFF;
constexpr PackedColor kPanel = 0x7A5A2EFF;
constexpr PackedColor kPanelEdge = 0xE0C89AFF;
constexpr PackedColor kBar = 0x4FB0F2FF;
constexpr PackedColor kWhite = 0xFFFFFFFF;
constexpr PackedColor kTextBox = 0x1C140EC0;

// The four application fonts, baked from DejaVu at build time: 0 the interface's text (and the
// frame-rate line), 1 the large one taken instead of enlarging font 0, 2 titles, 3 fixed width.
constexpr const char* kFontFiles[BaseApp::kFontCount] = {
    "interface/font_normal.mvfont", "interface/font_large.mvfont", "interface/font_title.mvfont",
    "interface/font_fixed.mvfont"};
enum FontSlot { FONT_TEXT = 0, FONT_LARGE = 1, FONT_TITLE = 2, FONT_FIXED = 3 };

// Wrapped to the panel's width below it; the colour code carries over to the following lines.
constexpr char kParagraph[] =
    "Text is drawn with bitmap fonts that the build bakes from DejaVu TrueType faces. This paragraph "
    "is wrapped to the width of the panel above and every line is centred; `6a colour code carries "
    "over from one line to the next`` until it is popped, and kerning pulls pairs such as To, AV "
    "and Yo closer together.";

// A loop of the bar across the panel and a turn of the turning image, in milliseconds of the
// game tick; the check box shows each of its two frames this long.
constexpr uint32_t kBarPeriodMs = 4000;
constexpr uint32_t kFramePeriodMs = 600;

// The banner the advertising service is told about: size in pixels of the unscaled screen, and
// placement.
constexpr Vec2 kBannerSize(640, 100);
constexpr int32_t kBannerPlacement = 2;

// The buttons down the left edge, left of the panel: each plays the framework's click and logs
// "Button \"<label>\" selected". The first clicks on release (or with its hot key) and dims while
// held; the second clicks as soon as it is pressed.
struct SampleButton {
  const char* label;
  uint32_t style;
  int32_t hotKey;
};
constexpr SampleButton kSampleButtons[] = {
    {"Click (P)", BUTTON_STYLE_CLICK_ON_RELEASE, 'P'},
    {"Press", BUTTON_STYLE_CLICK_ON_PRESS, 0},
};
constexpr Vec2 kButtonCorner(16, 180);
constexpr Vec2 kButtonSize(200, 44);
constexpr float kButtonGap = 16;
constexpr PackedColor kButton = 0x3C6E9AFF;

// The B key buys this product.
constexpr int32_t kBuyKey = 'B';
constexpr char kBuyKeyProduct[] = "mv_quarn_gem_bag";

App* g_app = nullptr;

uint32_t ReadSize(Variant* setting) {
  return setting->GetKind() == VARIANT_UINT32 ? setting->GetUInt32() : 0;
}

void LogPurchaseResult(VariantList* list) {
  LogMessage("Purchase of %s ended: result %u, %s", (*list)[2].GetText().c_str(), (*list)[0].GetUInt32(),
             (*list)[1].GetText().c_str());
}

}  // namespace

App::App() {
  g_app = this;
  auto bind = [this](const char* name) {
    return &m_settings.VarByNameOrDefault(name, Variant(uint32_t(0)))->GetUInt32();
  };
  BindSettings(bind("isBorderlessWindowMode"), bind("fullscreen"), bind("useSpacebarForPunch"));
  // The window size of the saved video mode; 0 for none.
  m_settings.VarByNameOrDefault("screenX", Variant(uint32_t(0)));
  m_settings.VarByNameOrDefault("screenY", Variant(uint32_t(0)));
  m_fullscreenConnection = m_settings.VarByName("fullscreen")->ChangeSignal().connect([this](Variant*) {
    OnFullscreenSettingChanged();
  });
  m_iap.PurchaseFinishedSignal().connect(&LogPurchaseResult);
  RawKeySignal().connect([this](VariantList* list) { OnRawKey(list); });
}

App::~App() { g_app = nullptr; }

void App::SaveSettings() {
  if (!m_settings.Save(kSettingsFile, true)) {
    LogMessage("Save save.dat failed!");
  }
}

void App::BeforeVideoInit() { m_settings.Load(kSettingsFile, nullptr, true); }

bool App::Init() {
  if (!BaseApp::Init()) {
    return false;
  }
  GetClientStackTrace();
  SetFrameRateOverlay(true);
  RequestFrameRateLimit(kFrameRateLimit);
  for (int32_t slot = 0; slot < kFontCount; ++slot) {
    GetFont(slot)->LoadFromFile(kFontFiles[slot]);
  }
  ResourceManager* images = AppResourceManager();
  m_menu = images->GetSurfaceResourceAnim("interface/large/generic_menu.mvtex", true);
  m_checkBox = images->GetSurfaceResourceAnim("interface/checkbox.mvtex", true);
  m_box = images->GetSurfaceResourceAnim("interface/nine_slice_box.mvtex", true);
  m_barCaps = images->GetSurfaceResourceAnim("interface/scroll_bar_caps.mvtex", true);
  if (m_checkBox != nullptr) {
    m_checkBox->SetFrameGrid(2, 1);
    m_checkBox->SetLinearFiltering(false);
  }
  if (m_box != nullptr) {
    m_box->SetFrameGrid(3, 3);
  }
  if (m_barCaps != nullptr) {
    m_barCaps->SetFrameGrid(1, 2);
  }
  GetAudioManager()->StartSound(kMusic, true, true, true, false);
  AddButtons();
  return true;
}

void App::AddButtons() {
  Entity* root = GetEntityRoot();
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  root->AddComponent(new FocusInputComponent());
  Vec2 corner = kButtonCorner;
  for (const SampleButton& spec : kSampleButtons) {
    Entity* button = root->AddEntity(new Entity(spec.label));
    button->GetVar("pos2d")->SetVec2(corner);
    button->GetVar("size2d")->SetVec2(kButtonSize);
    button->GetVar("color")->SetUInt32(kButton);
    auto* box = new RectRenderComponent();
    box->GetVar("visualStyle")->SetUInt32(1);  // bevelled
    button->AddComponent(box);
    button->AddComponent(new TouchHandlerComponent());
    auto* click = new Button2DComponent();
    click->GetVar("buttonStyle")->SetUInt32(spec.style);
    click->AssignHotKey(spec.hotKey);
    button->AddComponent(click);

    const std::string label = spec.label;
    button->GetFunction("OnButtonSelected")->connect([label](VariantList*) {
      LogMessage("Button \"%s\" selected", label.c_str());
    });
    // The label over the box, at the box's alpha, so that it dims with it.
    button->GetFunction("OnRender")->connect([this, button, label](VariantList* list) {
      const Vec2 centre = (*list)[0].GetVec2() + button->GetVar("pos2d")->GetVec2() + kButtonSize / 2;
      const auto alpha = static_cast<uint32_t>(255 * button->GetVar("alpha")->GetFloat());
      GetFont(FONT_TEXT)->DrawTextAligned(centre.x, centre.y, label, ALIGNMENT_CENTER, 1,
                                          (kWhite & ~0xFFu) | alpha, nullptr, nullptr);
    });
    corner.y += kButtonSize.y + kButtonGap;
  }
}

void App::Buy(const std::string& productId) {
  LogMessage("Buying %s", productId.c_str());
  m_iap.BeginPurchase(productId, "");
}

void App::UpdateFrame() {
  BaseApp::UpdateFrame();
  SetPixelSnap(true);
  m_iap.LoadConfig();
  m_ads.SetBannerLayout(kBannerSize, kBannerPlacement);
  m_ads.Update();
  m_iap.Update();
}

void App::RenderFrame() {
  // Drawn first, so that the frame's flush of the batcher takes the scene's batched images too.
  DrawScene();
  m_ads.DrawBannerArea();
  BaseApp::RenderFrame();
}

void App::Shutdown() {
  SaveSettings();
  m_iap.Shutdown();
  BaseApp::Shutdown();
}

void App::HandleMessage(const Message& message) {
  BaseApp::HandleMessage(message);
  m_ads.OnOSMessage(message);
  m_iap.OnOSMessage(message);
}

void App::OnRawKey(VariantList* list) {
  const bool pressed = (*list)[1].GetUInt32() == 1;
  if (pressed && (*list)[0].GetUInt32() == static_cast<uint32_t>(kBuyKey)) {
    Buy(kBuyKeyProduct);
  }
}

void App::GameHook12(std::string& videoModeName) {
  if (ReadSize(m_settings.VarByName("screenX")) != 0 && ReadSize(m_settings.VarByName("screenY")) != 0) {
    videoModeName = "SavedVideoMode";
  }
}

void App::DrawScene() {
  const float width = GetScreenWidthF();
  const float height = GetScreenHeightF();
  FillRectWithColor(kBackground, 0, 0, width, height);
  const float panelWidth = width / 2;
  const float panelHeight = height / 3;
  const float left = (width - panelWidth) / 2;
  const float top = (height - panelHeight) / 2;
  const Rect panel(left, top, left + panelWidth, top + panelHeight);
  if (m_box != nullptr) {
    DrawNineSliceBox(panel, kPanel, *m_box, kWhite, false, false);
  } else {
    FillRect(panel, kPanel);
    OutlineRect(panel, kPanelEdge, 4);
  }
  const float progress = static_cast<float>(GetGameTickMs() % kBarPeriodMs) / kBarPeriodMs;
  FillRectWithColor(kBar, left + 16, top + panelHeight - 40, (panelWidth - 32) * progress, 16);
  DrawLineSegment(kPanelEdge, left, top + panelHeight + 24, left + panelWidth, top + panelHeight + 24);
  DrawImages(left, top);
  DrawTexts(panel);
}

void App::DrawTexts(const Rect& panel) {
  const float centre = (panel.left + panel.right) / 2;
  GetFont(FONT_TITLE)
      ->DrawTextAligned(centre, panel.top * 0.3f, "Blockvale", ALIGNMENT_UPPER_CENTER, 1, kWhite, nullptr,
                        nullptr);
  GetFont(FONT_LARGE)
      ->DrawTextAligned(centre, panel.top * 0.62f, "`4Bitmap fonts`` in `3four`` slots",
                        ALIGNMENT_UPPER_CENTER, 0.8f, kWhite, nullptr, nullptr);

  MVFont& text = *GetFont(FONT_TEXT);
  float y = panel.bottom + 40;
  text.DrawText(panel.left, y,
                "Colour codes: `1red`` `2green`` `3blue`` `4gold`` `5purple`` and back to white", 1, kWhite,
                nullptr, nullptr);
  y += text.GetLineHeight(1) + 4;
  GetFont(FONT_FIXED)
      ->DrawText(panel.left, y, "font 3> fixed width 0123456789 {}[]", 1, 0xA0E0A0FF, nullptr, nullptr);
  y += GetFont(FONT_FIXED)->GetLineHeight(1) + 12;
  RectI box(static_cast<int32_t>(panel.left), static_cast<int32_t>(y), static_cast<int32_t>(panel.right),
            static_cast<int32_t>(GetScreenHeightF()));
  text.DrawWrappedInRect(box, kParagraph, true, false, kWhite, 1, false, kTextBox);
}

void App::DrawImages(float left, float top) {
  const uint32_t tick = GetGameTickMs();
  const float row = top + 24;
  if (m_menu != nullptr) {
    // Whole, then at half size turning about its centre.
    m_menu->DrawAt(left + 24, row);
    const Vec2 centre(left + 220, row + 40);
    const float degrees = 360.0f * static_cast<float>(tick % kBarPeriodMs) / kBarPeriodMs;
    m_menu->DrawScaled(centre.x, centre.y, Vec2(0.5f, 0.5f), ALIGNMENT_CENTER, kWhite, degrees, centre,
                       nullptr, false, false);
  }
  if (m_checkBox != nullptr) {
    // Its two frames in turn, then the checked one twice as large through the batcher.
    m_checkBox->DrawFrame(left + 290, row, static_cast<int32_t>(tick / kFramePeriodMs % 2), 0, kWhite, 0,
                          Vec2());
    m_checkBox->DrawFrameScaled(left + 340, row, 1, 0, Vec2(2, 2), ALIGNMENT_UPPER_LEFT, kWhite, 0, Vec2(),
                                false, false, &GetGlobalBatcher(), -1);
  }
  if (m_barCaps != nullptr) {
    // A scroll bar: the two caps with a filled middle, in the bar's colour.
    const float x = left + 420;
    const float capHeight = m_barCaps->GetFrameHeight();
    m_barCaps->DrawFrame(x, row, 0, 0, kBar, 0, Vec2());
    FillRectWithColor(kBar, x, row + capHeight, m_barCaps->GetFrameWidth(), 64);
    m_barCaps->DrawFrame(x, row + capHeight + 64, 0, 1, kBar, 0, Vec2());
  }
}

BaseApp* GetApp() {
  if (g_app == nullptr) {
    new App();
  }
  return g_app;
}

BaseApp* GetAppIfCreated() { return g_app; }

Variant* GetAppSettingVariable(const std::string& name) {
  GetApp();
  return g_app->GetSettings().VarByName(name);
}

void GameFrameHook() {}
