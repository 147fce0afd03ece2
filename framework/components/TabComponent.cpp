/*
 * Runs the chat tab bar. m_tabs holds each tab's callbacks and art in order, m_buttons the image
 * buttons made for them under "TabContainer", and m_current, m_currentIndex and m_previous the
 * selection. SelectTab and OnStepKey run the current tab's close callback, then the new tab's open
 * callback, and swap the buttons' frames through SetTabButtonLooks; a button click goes through
 * OnTabButtonSelected, which handles the "Setting" rules first. Sliding moves every button with a
 * position tween, and the first button's tween stands for all of them.
 */
#include "components/TabComponent.h"

#include <map>
#include <utility>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/InterpolateComponent.h"
#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kButtonSuffix[] = "tabButton";
constexpr char kSettingTab[] = "Setting";
constexpr char kCustomTab[] = "Custom";
// Registry button codes for stepping to the next and the previous tab.
constexpr int32_t kNextTabCode = 8;
constexpr int32_t kPreviousTabCode = 7;
constexpr uint32_t kSlideMs = 500;
// Indices into TabButtonArt::frames.
constexpr uint32_t kSelectedFrame = 0;
constexpr uint32_t kNormalFrame = 1;
// A button is 9 % of the screen width tall and starts this far above the screen.
constexpr float kButtonHeightOfScreenWidth = 0.09f;
constexpr float kButtonMargin = 15;

// E.g. "World" gives "WorldtabButton"; OnTabButtonSelected strips the suffix to get the tab name
// back.
std::string ButtonName(const std::string& tabName) { return tabName + kButtonSuffix; }

// Shows the art's frame on the button; an art without that frame leaves the button as it is.
void ShowArtFrame(Entity* button, const TabButtonArt& art, uint32_t frame) {
  if (button != nullptr && frame < art.frames.size()) {
    const Vec2i& cell = art.frames[frame];
    SetOverlayFrame(button, 0, static_cast<uint32_t>(cell.x), static_cast<uint32_t>(cell.y));
  }
}

float ShownY() { return ScaleYFrom768(10); }

}  // namespace

int32_t TabIdFromName(const std::string& name) {
  static const std::map<std::string, int32_t> ids = {
      {"World", CHAT_TAB_WORLD},       {"Private", CHAT_TAB_PRIVATE}, {"Trade", CHAT_TAB_TRADE},
      {"System", CHAT_TAB_SYSTEM},     {"All", CHAT_TAB_ALL},         {kCustomTab, CHAT_TAB_CUSTOM},
      {kSettingTab, CHAT_TAB_SETTING},
  };
  auto found = ids.find(name);
  return found == ids.end() ? CHAT_TAB_NONE : found->second;
}

// The first button starts at x 0; y is overwritten by each AddTabButton.
TabComponent::TabComponent() : m_cursor(ScaleXFrom1024(0), ScaleYFrom768(-10)) {}

TabComponent::~TabComponent() {
  // Each handle from OnAdd is dropped so the registry no longer calls into a destroyed component.
  for (const ButtonCallbackHandle& handle : m_keyHandles) {
    ButtonCallbackRegistry::Instance().Unregister(handle);
  }
}

void TabComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  for (int32_t code : {kNextTabCode, kPreviousTabCode}) {
    m_keyHandles.push_back(ButtonCallbackRegistry::Instance().Register(
        code, [this](const ButtonState& state) { OnStepKey(state); }));
  }
}

void TabComponent::AddTab(const std::string& name, std::function<Entity*(Entity*)> open,
                          const TabButtonArt& art,
                          std::function<void(TabComponent*, const TabEntry&)> close) {
  LogMessage("Chat Tab -- AddTab %s, current tab %s", name.c_str(), m_current.name.c_str());
  // The new tab becomes current without its open or close callback running, and its button starts
  // in the normal frame.
  m_tabs.push_back(TabEntry{name, std::move(open), std::move(close), art});
  m_current = m_tabs.back();
  m_currentIndex = static_cast<int32_t>(m_tabs.size()) - 1;
  // With "Custom" remembered as previous, GetActiveTabId reports Custom while Setting is open.
  if (name == kSettingTab) {
    const int32_t custom = FindTabIndex(kCustomTab);
    if (custom >= 0) {
      m_previous = m_tabs[static_cast<size_t>(custom)];
    }
  }
  Entity* container = FindTabContainer();
  if (container == nullptr) {
    container = MakeEntity(GetParent(), kTabContainerName);
  }
  AddTabButton(container, name, art);
}

void TabComponent::AddTabButton(Entity* container, const std::string& name, const TabButtonArt& art) {
  // A name that already has a button gets no second one, although its tab entry was still
  // appended.
  if (container->FindEntity(ButtonName(name)) != nullptr) {
    return;
  }
  const float gap = ScaleXFrom1024(2);
  const std::string path = ResolveAssetPath(art.fileName);
  SurfaceAnim* picture = AppResourceManager()->GetSurfaceResourceAnim(path, false);
  if (picture == nullptr) {
    LogGameError("Error loading %s", path.c_str());
    return;
  }
  picture->SetFrameSize(art.frameWidth, art.frameHeight);
  const bool setting = name == kSettingTab;
  if (setting && !(m_settingPosition.x < 0)) {
    m_cursor = m_settingPosition;
  }
  const float frameHeight = static_cast<float>(art.frameHeight);
  // E.g. frame height 50 on a 1000-wide screen: scale 1.8, so the button is 90 tall, m_tabHeight
  // is 105 and y is -105, just above the screen.
  const float scale = GetScreenWidthF() * kButtonHeightOfScreenWidth / frameHeight;
  m_tabHeight = frameHeight * scale + kButtonMargin;
  m_cursor.y = -kButtonMargin - frameHeight * scale;

  Entity* button = MakeImageButton(container, ButtonName(name), path, m_cursor.x, m_cursor.y);
  button->SetGuiKind(ENTITY_GUI_KIND_CHAT_TAB);
  Connect(*button->GetFunction("OnButtonSelected"), [this](VariantList* list) { OnTabButtonSelected(list); });
  SetEntityAlignment(button, 0);
  SetButtonStyle(button, 1);
  ClearTouchPadding(button);
  SetEntityScale(button, Vec2(scale, scale));
  ShowArtFrame(button, art, kNormalFrame);
  LogMessage("Chat Tab -- AddTabButton");

  // The next button goes to the right with a 2-unit gap; after Setting the cursor returns to
  // m_settingPosition, so the next button takes Setting's place.
  m_cursor.x += GetEntitySize(button).x + gap;
  if (setting) {
    m_cursor = m_settingPosition;
  }
  m_buttons.push_back(TabButtonRef{button, name});
}

void TabComponent::SelectTab(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_tabs.size())) {
    return;
  }
  // Close runs while the old tab is still current, before m_current changes.
  CloseCurrentTab();
  const TabEntry old = m_current;
  m_current = m_tabs[static_cast<size_t>(index)];
  m_currentIndex = index;
  Entity* root = AppRootEntity();
  if (Entity* container = FindTabContainer()) {
    root->MoveChildToTop(container);
  }
  if (root->FindEntity(ButtonName(old.name)) != nullptr) {
    SetTabButtonLooks(old);
  }
  OpenTab(m_current);
}

bool TabComponent::RemoveTab(const std::string& name) {
  // Only the first button of the name is dropped; the loop must stop because erase invalidates the
  // iterator.
  for (auto button = m_buttons.begin(); button != m_buttons.end(); ++button) {
    if (button->tabName == name) {
      m_buttons.erase(button);
      break;
    }
  }
  const int32_t index = FindTabIndex(name);
  if (index < 0) {
    return false;
  }
  // Later indices shift down by one; m_current and m_currentIndex are left as they are for callers
  // to reset, as OnTabButtonSelected does.
  m_tabs.erase(m_tabs.begin() + index);
  if (Entity* container = FindTabContainer()) {
    container->DeleteChildByName(ButtonName(name), false);
  }
  return true;
}

bool TabComponent::HasTab(const std::string& name) const { return FindTabIndex(name) >= 0; }

int32_t TabComponent::GetActiveTabId() const {
  LogMessage("Current tab name = %s and Previous tab name = %s", m_current.name.c_str(),
             m_previous.name.c_str());
  return TabIdFromName(m_current.name == kSettingTab ? m_previous.name : m_current.name);
}

void TabComponent::ShowTabButtons() {
  // Once the bar has been half shown, ShowTabButtons may start even during a slide.
  if (IsTabSlideRunning() && !m_halfShown) {
    return;
  }
  SlideTabButtonsToY(ShownY());
  // This flag is read back by IsTabSlideRunning only when there are no buttons.
  m_slideRunning = true;
}

void TabComponent::HalfShowTabButtons() {
  if (IsTabSlideRunning()) {
    return;
  }
  SlideTabButtonsToY(ShownY() - m_tabHeight / 2);
  m_slideRunning = true;
  m_halfShown = true;
}

void TabComponent::HideTabButtons() {
  if (IsTabSlideRunning()) {
    return;
  }
  SlideTabButtonsToY(-m_tabHeight);
  m_slideRunning = true;
}

void TabComponent::ShowSettingTabButton() {
  for (const TabButtonRef& ref : m_buttons) {
    if (ref.tabName == kSettingTab) {
      TweenEntityPos(ref.button, Vec2(GetEntityPos(ref.button).x, ShownY()), kSlideMs, kKitCurveSmoothStep);
    }
  }
}

bool TabComponent::IsTabSlideRunning() {
  if (m_buttons.empty() || m_buttons.front().button == nullptr) {
    return m_slideRunning;
  }
  // The "pos2d" tween is looked up as the component "ic_pos2d"; when it is missing or inactive,
  // there is no slide.
  auto* slide = dynamic_cast<InterpolateComponent*>(m_buttons.front().button->FindComponent("ic_pos2d"));
  m_slideRunning = slide != nullptr && slide->IsActive();
  return m_slideRunning;
}

float TabComponent::GetHalfShownTabOffset() const {
  if (m_buttons.empty() || m_buttons.front().button == nullptr ||
      !(GetEntityPos(m_buttons.front().button).y < 0)) {
    return 0;
  }
  return ShownY() - m_tabHeight / 2;
}

void TabComponent::SlideTabButtonsToY(float y) {
  for (const TabButtonRef& ref : m_buttons) {
    TweenEntityPos(ref.button, Vec2(GetEntityPos(ref.button).x, y), kSlideMs, kKitCurveSmoothStep);
  }
}

void TabComponent::SetTabButtonLooks(const TabEntry& old) {
  ShowArtFrame(FindTabButton(m_current.name), m_current.art, kSelectedFrame);
  if (old.name == m_current.name) {
    return;
  }
  ShowArtFrame(FindTabButton(old.name), old.art, kNormalFrame);
  m_previous = old;
}

void TabComponent::OnStepKey(const ButtonState& state) {
  // Only state 1 steps; the key's other states are ignored.
  if (state.state != 1 || m_tabs.empty()) {
    return;
  }
  CloseCurrentTab();
  const int32_t step = state.code == kNextTabCode ? 1 : -1;
  // Wraps around both ends, e.g. with 3 tabs at index 0, key 7 gives (0 - 1) mod 3 = 2.
  m_currentIndex = PositiveModulo(m_currentIndex + step, static_cast<int32_t>(m_tabs.size()));
  const TabEntry old = m_current;
  m_current = m_tabs[static_cast<size_t>(m_currentIndex)];
  Entity* root = AppRootEntity();
  if (Entity* opened = OpenTab(m_current)) {
    root->MoveChildToTop(opened);
  }
  if (Entity* oldButton = GetParent()->FindEntity(ButtonName(old.name))) {
    SetTabButtonLooks(old);
    // Raises the old button's parent above the content that was just opened.
    root->MoveChildToTop(oldButton->GetParent());
  }
}

void TabComponent::OnTabButtonSelected(VariantList* list) {
  Entity* button = (*list)[1].GetEntity();
  if (button == nullptr) {
    return;
  }
  std::string name = button->GetName();
  // E.g. "TradetabButton" gives "Trade".
  const size_t suffix = name.find(kButtonSuffix);
  if (suffix != std::string::npos) {
    name.erase(suffix, sizeof(kButtonSuffix) - 1);
  }
  const bool leavingSetting = m_current.name == kSettingTab;
  if (name == kCustomTab && leavingSetting) {
    return;
  }
  int32_t index = FindTabIndex(name);
  // The stored setting is the clicked tab's index, or 0 when the name is unknown or when Setting
  // is being left.
  ChatTabSetting() = index < 0 ? 0 : index;
  if (name != kSettingTab && leavingSetting) {
    ChatTabSetting() = 0;
  }
  // Picking an ordinary tab while Setting is open removes Setting without running its close
  // callback.
  if (name != kSettingTab && name != kCustomTab && leavingSetting && HasTab(kSettingTab)) {
    RemoveTab(kSettingTab);
    // Removing "Setting" may have moved the clicked tab.
    index = FindTabIndex(name);
    if (index < 0) {
      return;
    }
    m_current = m_tabs[static_cast<size_t>(index)];
    m_currentIndex = index;
    // The previous tab may be the clicked one: its button ends selected.
    ShowArtFrame(FindTabButton(m_previous.name), m_previous.art, kNormalFrame);
    ShowArtFrame(FindTabButton(m_current.name), m_current.art, kSelectedFrame);
    // E.g. index 3 makes tab 2 the previous one; index 0 or 1 makes it tab 0.
    m_previous = m_tabs[index > 1 ? static_cast<size_t>(index - 1) : 0];
    OpenTab(m_current);
    return;
  }
  // An unknown name selects the first tab.
  SelectTab(index < 0 ? 0 : index);
}

Entity* TabComponent::FindTabContainer() const { return GetParent()->FindEntity(kTabContainerName); }

Entity* TabComponent::FindTabButton(const std::string& tabName) const {
  Entity* container = FindTabContainer();
  return container == nullptr ? nullptr : container->FindEntity(ButtonName(tabName));
}

int32_t TabComponent::FindTabIndex(const std::string& name) const {
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    if (m_tabs[i].name == name) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void TabComponent::CloseCurrentTab() {
  if (m_current.close) {
    // The callback gets a copy, so it may change m_current or the tab list while it runs.
    const TabEntry closing = m_current;
    closing.close(this, closing);
  }
}

Entity* TabComponent::OpenTab(TabEntry tab) {
  // A copy: the callback may change the tabs.
  return tab.open ? tab.open(AppRootEntity()) : nullptr;
}
