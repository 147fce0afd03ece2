#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Signal.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class Console;
class Entity;
class MVFont;
class Scroll;
class Variant;
class VariantList;

// "LogDisplay": the lines of a Console as a bottom-aligned column of text, the newest line at
// the bottom, in one of the application's fonts ("font", "fontScale"). Geometry and colours come
// from the display entity: the entity "ConsoleLog" under the fourth ancestor of the component's
// entity (the component's own entity when there is none), which the component's entity is
// expected to sit two levels under a Scroll inside ("scroll_child"), so that the scroll moves
// the view, not the text.
//
// By default it shows the application's console. "AddLine" ([0] the text) and "text" (replaces
// everything) word-wrap the text to the display's width into a console of its own; the lines
// wait in a queue and enter the console at the next update, and not while a finger is down on
// the scroll area ("enableScrolling" 1 turns scrolling on). A game attaches its own console with
// AttachConsole.
//
// For the chat it also files the last 100 lines per chat category and collects those of the tab
// that the chat tab bar ("TabComponent" on the application's root entity) has chosen.
class LogDisplayComponent : public EntityComponent {
public:
  static constexpr size_t kChatLineLimit = 100;

  LogDisplayComponent() : EntityComponent("LogDisplay") {}
  // Calls the game's ChatTabContainerHook and deletes a console of its own.
  ~LogDisplayComponent() override;

  // Calls the game's ChatTabContainerHook first, then binds.
  void OnAdd(Entity* owner) override;

  // Shows the console (owned by the caller) instead, deleting a console of its own; null is
  // ignored.
  void AttachConsole(Console* console);
  // Files a chat line under the category the game's SplitChatCategory finds (32 and 128 go with
  // 16) and in the list of every line; returns the game's category.
  int32_t AddCategorizedLine(const std::string& consoleText);
  // The lines of the active chat tab, oldest first: the tab bar's choice, or without a bar the
  // game's ChatTabSetting.
  std::vector<std::string> CollectLinesForActiveTab();

  const Console* GetConsole() const { return m_console; }
  // Where the view's bottom edge is, counted in lines from the oldest console line.
  float GetBottomLine() const { return m_bottomLine; }

private:
  void AddText(const std::string& text);
  void ReplaceText(const std::string& text);
  void EnsurePrivateConsole();
  // Shows the console and follows its changes.
  void ShowConsole(Console* console);
  void OnConsoleChanged();
  void OnEnableScrollingChanged(Variant* enableScrolling);
  void Update();
  void SetScrollFraction(float fraction);
  void UpdateScrollBounds();
  void Draw(VariantList* list);
  // The parent of the parent of the component's entity; null when there is none.
  Entity* Grandparent() const;
  // The scroll area the component's entity sits in (its grandparent); null when there is none.
  Scroll* FindScroll() const;
  MVFont* Font() const;
  float LineHeight() const;
  float VisibleLines() const;
  float LineCount() const;

  Entity* m_display = nullptr;
  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  uint32_t* m_font = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  float* m_fontScale = nullptr;
  Console* m_console = nullptr;
  // Before the connection, which ends first.
  std::unique_ptr<Console> m_privateConsole;
  ScopedConnection m_consoleConnection;
  bool m_touchHeld = false;
  float m_bottomLine = 0;
  bool m_externalConsole = false;
  std::deque<std::string> m_pendingLines;
  std::deque<std::pair<int32_t, std::string>> m_allLines;
  std::unordered_map<int32_t, std::deque<std::string>> m_linesByCategory;
};
