/*
 * Builds and runs the full-screen resolution menu. On being added, it makes a focused background,
 * a scroll area with one check box per custom video mode, and a Back button. Each of these reports
 * to OnSelect. Choosing a mode switches video at once and sets a file-level flag. The flag lives
 * outside the menu so that it survives the rebuilds that RecreateSelf performs. OnExit runs once:
 * it slides the menu out, then queues its deletion and the closed report, which carries that flag.
 */
#include "guikit/ResolutionMenu.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/KeyTranslation.h"
#include "app/VideoMode.h"
#include "app/VideoModeManager.h"
#include "components/Button2DComponent.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "graphics/DesignScale.h"
#include "graphics/DeviceFileName.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityAnimation.h"
#include "guikit/EntityChoiceFactories.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityFocus.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityLayout.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "guikit/Scroll.h"
#include "runtime/ErrorReport.h"

namespace {

// Used both for the slide animation and as the delay before OnDelete, so the entity is deleted
// only once the slide-out has run.
constexpr uint32_t kSlideMs = 500;
// Clicks during the slide-in are not taken.
constexpr uint32_t kInputDelayMs = 500;
constexpr uint32_t kButtonColor = 0xccb887ff;

// Set when a mode is chosen; outlives rebuilt menus and is read and cleared by a close.
bool g_modeChosen = false;

// The result is the check box's label, its entity name and the key in m_modeNames. Two modes with
// the same declared size give one key, and emplace keeps the first. The largest two uint32 values
// still fit in the 64-byte buffer.
std::string ModeLabel(const VideoSize& size) {
  char label[64];
  std::snprintf(label, sizeof label, "`5Width %u Height %u``", size.width, size.height);
  return label;
}

}  // namespace

// Recreation stays enabled until OnExit turns it off.
ResolutionMenu::ResolutionMenu(bool returnFlag, bool slideIn)
    : Entity("ResolutionMenu"), m_slideIn(slideIn), m_returnFlag(returnFlag) {
  EnableRecreateSelf();
}

void ResolutionMenu::OnAdded() {
  // Nothing is built without a parent, because the menu sizes itself to the screen under it.
  if (GetParent() == nullptr) {
    LogWithSource("ERROR", "ResolutionMenu::OnAdded", __LINE__, "%s", "pParent != nullptr");
    return;
  }
  Entity* background = MakeImage(this, "ResolutionBackground",
                                 DeviceSpecificFileName("interface/large/generic_menu.mvtex"), 0, 0);
  if (background == nullptr) {
    LogWithSource("ERROR", "ResolutionMenu::OnAdded", __LINE__, "%s", "pBackground != nullptr");
    return;
  }
  // The input delay equals the slide time, so the background ignores clicks until it is in place.
  EnsureFocusComponents(background, true, kInputDelayMs, 0);
  const Vec2 screen = GetScreenSize();
  ScaleEntityToSize(background, screen, false, false);

  ScrollAreaSettings area;
  area.position = ScaleFrom480x320(2, 10);
  // The area runs from the scaled (2, 10) to the right edge and stops ScaleYFrom320(48) above the
  // bottom. That leaves room for Back, which sits ScaleYFrom320(40) above the bottom.
  area.size = Vec2(screen.x - area.position.x, screen.y - ScaleYFrom320(48) - area.position.y);
  auto* scroll = static_cast<Scroll*>(background->AddEntity(new Scroll(area)));
  AddScrollContent(scroll);

  // The id and scale left by these two calls style only the Back button; the check boxes get their
  // own font settings.
  int32_t fontId = 1;
  float fontScale = FitFontScaleToScreen(fontId, 1.0f, 6.6f);
  ChooseFontForLineCount(fontId, fontScale, 13);

  Entity* back = MakeTextButton(background, "Back", ScaleXFrom480(5) + GetMenuLeftOffset(),
                                screen.y - ScaleYFrom320(40), "Cancel", false, 0);
  // Back shares OnSelect with the check boxes. Its name is not a key in m_modeNames, so selecting
  // it leads to OnExit.
  Connect(*back->GetFunction("OnButtonSelected"), [this](VariantList* list) { OnSelect(list); });
  SetEntityFont(back, static_cast<uint32_t>(fontId), fontScale);
  AddButtonBackground(back, kButtonColor, kButtonColor, ScaleYFrom768(20), true, fontScale,
                      static_cast<uint32_t>(fontId), false);
  SetEntityTextShadow(back, 150);
  AddKeycodeShortcut(back, FRAMEWORK_KEY_ESCAPE);
  SetButtonStyle(back, BUTTON_STYLE_CLICK_ON_PRESS);

  // Only a first build slides in; RecreateSelf passes false, so a rebuilt menu appears in place.
  if (m_slideIn) {
    SlideEntityVertically(background, true, kSlideMs);
  }
}

void ResolutionMenu::AddScrollContent(Scroll* scroll) {
  Entity* content = scroll->FindEntity("scroll_child");
  if (content == nullptr) {
    LogWithSource("ERROR", "ResolutionMenu::AddScrollContent", __LINE__, "%s", "pScrollChild != nullptr");
    return;
  }
  // Clearing first lets this run again without stacking a second set of boxes under the title.
  content->DeleteAllChildren();
  const float x = ScaleXFrom480(5) + GetMenuLeftOffset();
  const float gap = ScaleYFrom320(20);

  Entity* title = MakeTextLabel(content, "title", x, 0, "Resolution settings");
  SetEntityFont(title, 1, 0);
  // The boxes start below the title, one gap down.
  float y = GetEntitySize(title).y + gap;

  VideoModeManager* manager = GetVideoModeManager();
  std::vector<VideoMode*> modes;
  manager->GetCustomVideoModes(modes);
  // With no current mode, the name test below fails for every box, so none is ticked.
  const VideoMode* current = manager->GetCurrentMode();
  GetFullscreenVideoMode();
  for (VideoMode* mode : modes) {
    const std::string label = ModeLabel(mode->GetDeclaredSize());
    // Compared by name, not by pointer.
    const bool ticked = current != nullptr && mode->GetName() == current->GetName();
    Entity* box = MakeCheckbox(content, label, label, x, y, ticked, 0, 1.0f, false);
    Connect(*box->GetFunction("OnButtonSelected"), [this](VariantList* list) { OnSelect(list); });
    m_modeNames.emplace(label, mode->GetName());
    // Each box adds its measured height plus the gap, e.g. a 30-high box with a 20 gap moves y by
    // 50.
    y += MeasureEntityTreeBounds(box, nullptr, true).GetHeight() + gap;
  }

  // Item 0 is the scroll area; the bounds are recomputed so that scrolling covers all the boxes
  // just added.
  VariantList resize = MakeVariantList1(Variant(static_cast<Entity*>(scroll)));
  ResizeScrollBounds(&resize);
}

void ResolutionMenu::OnSelect(VariantList* list) {
  // Item 1 of "OnButtonSelected" is the clicked entity.
  Entity* clicked = list->Get(1).GetEntity();
  if (clicked == nullptr) {
    LogWithSource("ERROR", "ResolutionMenu::OnSelect", __LINE__, "%s", "pEntClicked != nullptr");
    return;
  }
  const auto found = m_modeNames.find(clicked->GetName());
  if (found == m_modeNames.end()) {
    OnExit();
    return;
  }
  // The menu stays open after a switch. The flag records the choice for the eventual close report,
  // even across rebuilds.
  GetVideoModeManager()->SelectVideoModeByName(found->second);
  g_modeChosen = true;
}

void ResolutionMenu::OnExit() {
  // Later calls return at once, so the slide-out, deletion and report happen once. The flag is set
  // only after the background is found.
  if (m_closing) {
    return;
  }
  Entity* background = FindEntity("ResolutionBackground");
  if (background == nullptr) {
    LogWithSource("ERROR", "ResolutionMenu::OnExit", __LINE__, "%s", "pBackground != nullptr");
    return;
  }
  m_closing = true;
  SlideEntityVertically(background, false, kSlideMs);
  const int32_t timing = ResolveTiming(kDefaultTiming);
  VariantList self = MakeVariantList1(Variant(static_cast<Entity*>(this)));
  // Deletion runs after the slide-out time, on the same timing as the close report.
  GetMessageManager()->QueueCallEntityFunction(this, kSlideMs, "OnDelete", &self, timing);
  // Stops a rebuild of a menu that is about to be deleted.
  DisableRecreateSelf();

  // Item 0 is the return flag and item 1 whether a mode was chosen, each as uint32 1 or 0. The
  // flag is then cleared so the next menu starts unset.
  VariantList closed =
      MakeVariantList2(Variant(uint32_t{m_returnFlag ? 1u : 0u}), Variant(uint32_t{g_modeChosen ? 1u : 0u}));
  g_modeChosen = false;
  GetMessageManager()->QueueCallStaticFunction(&OnResolutionMenuClosed, 0, &closed, timing);
}

void ResolutionMenu::RecreateSelf() {
  if (Entity* parent = GetParent()) {
    // The new menu builds itself in its own OnAdded, with an empty name map and m_closing false.
    parent->AddEntity(new ResolutionMenu(m_returnFlag, false));
  }
}
