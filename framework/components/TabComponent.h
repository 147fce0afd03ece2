#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ButtonCallbackRegistry.h"
#include "core/Vec2.h"
#include "core/Vec2i.h"
#include "entity/EntityComponent.h"

class Entity;
class TabComponent;

// The picture of one tab button: frames of frameWidth x frameHeight cut from the file; frame 0
// (column, row) is the selected look, frame 1 the normal look.
struct TabButtonArt {
  std::string fileName;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  std::vector<Vec2i> frames;
};

// One chat tab. The open callback builds the tab's content under the GUI root it is given (it
// may return an entity to bring to the top); the close callback tears it down.
struct TabEntry {
  std::string name;
  std::function<Entity*(Entity* guiRoot)> open;
  std::function<void(TabComponent* bar, const TabEntry& tab)> close;
  TabButtonArt art;
};

struct TabButtonRef {
  Entity* button = nullptr;
  std::string tabName;
};

// The chat tab ids, which are also the chat category bits of the log display.
enum ChatTabId : int32_t {
  CHAT_TAB_NONE = 0,
  CHAT_TAB_ALL = 1,
  CHAT_TAB_WORLD = 4,
  CHAT_TAB_TRADE = 8,
  CHAT_TAB_PRIVATE = 16,
  CHAT_TAB_SYSTEM = 64,
  CHAT_TAB_CUSTOM = 512,
  CHAT_TAB_SETTING = 1024,
};
// The id of a tab name ("World", "Private", "Trade", "System", "All", "Custom", "Setting"); 0 for
// any other.
int32_t TabIdFromName(const std::string& name);

// The name under which the game adds the tab bar to the application's root entity, where the log
// display and CloseTabContainer look for it.
constexpr char kTabComponentName[] = "TabComponent";
// The child of the bar's entity that holds the tab buttons.
constexpr char kTabContainerName[] = "TabContainer";

// The chat window's tab bar: one image button per tab under the child "TabContainer" of its
// entity (made by the first AddTab), along the top of the screen; one tab is current. Selecting
// a tab runs the old tab's close callback and the new one's open callback and swaps the two
// buttons' frames. The registry's button codes 8 and 7 step to the next and the previous tab.
//
// "Setting" is a temporary tab: while it is current, "Custom" cannot be chosen, the active tab
// id is that of the tab before it, and choosing another ordinary tab removes it. The component
// sets no name of its own: the game names it kTabComponentName.
class TabComponent : public EntityComponent {
public:
  TabComponent();
  // Ends the key registrations.
  ~TabComponent() override;

  // Registers the handlers of the button codes 8 (next) and 7 (previous).
  void OnAdd(Entity* owner) override;

  // Appends the tab, makes it current and gives it a button (none when its picture does not
  // load, with "Error loading <path>" in the game's error log). The "Setting" button takes the
  // saved place, and the button after it takes the "Setting" button's place.
  void AddTab(const std::string& name, std::function<Entity*(Entity*)> open, const TabButtonArt& art,
              std::function<void(TabComponent*, const TabEntry&)> close);
  // Closes the current tab, opens tabs[index] and brings "TabContainer" to the top of the GUI
  // root; an index outside the list changes nothing.
  void SelectTab(int32_t index);
  // Removes the first tab of the name and its button; false when there is none.
  bool RemoveTab(const std::string& name);
  bool HasTab(const std::string& name) const;
  // The id of the current tab (of the one before it while "Setting" is current); logs both names.
  int32_t GetActiveTabId() const;

  // Slide the buttons (500 ms) fully in, half in and out of view; each is ignored while a slide
  // started by one of them runs (a half-shown bar counts as not sliding).
  void ShowTabButtons();
  void HalfShowTabButtons();
  void HideTabButtons();
  // Slides only the "Setting" button in.
  void ShowSettingTabButton();
  // Whether the first button is still moving (the last known answer without buttons).
  bool IsTabSlideRunning();
  // How far a half-shown bar stands above its shown place: non-zero only while the first button
  // is above the screen's top.
  float GetHalfShownTabOffset() const;

  int32_t GetCurrentIndex() const { return m_currentIndex; }
  const TabEntry& GetCurrentTab() const { return m_current; }
  const TabEntry& GetPreviousTab() const { return m_previous; }
  const std::vector<TabEntry>& GetTabs() const { return m_tabs; }
  const std::vector<TabButtonRef>& GetButtons() const { return m_buttons; }

private:
  void AddTabButton(Entity* container, const std::string& name, const TabButtonArt& art);
  // Shows the current tab's button selected and, unless old is the current tab, old's button
  // normal, and remembers old as the previous tab.
  void SetTabButtonLooks(const TabEntry& old);
  void OnTabButtonSelected(VariantList* list);
  void OnStepKey(const ButtonState& state);
  void SlideTabButtonsToY(float y);
  // Slides every button to y unless a slide runs.
  void StartSlide(float y);
  Entity* FindTabContainer() const;
  // The tab's button under "TabContainer"; null when it has none.
  Entity* FindTabButton(const std::string& tabName) const;
  int32_t FindTabIndex(const std::string& name) const;
  void CloseCurrentTab();
  // The tab's open callback with the GUI root; what it returns.
  Entity* OpenTab(TabEntry tab);

  int32_t m_currentIndex = -1;
  TabEntry m_current;
  TabEntry m_previous;
  std::vector<TabEntry> m_tabs;
  std::vector<ButtonCallbackHandle> m_keyHandles;
  Vec2 m_cursor;
  Vec2 m_settingPosition;
  float m_tabHeight = 1.0f;
  std::vector<TabButtonRef> m_buttons;
  bool m_slideRunning = false;
  bool m_halfShown = false;
};
