#pragma once

#include <cstdint>
#include <string>

#include "core/TextFormat.h"

class BaseApp;
class Entity;
class Variant;
class VariantList;

// What the application object needs from the game side. The framework declares these and the
// game application defines them; the test support library defines its own. The game-side
// accessors that lower layers call are declared beside their users: GetAppName
// (runtime/SaveFolder.h), GetMessageManager (core/MessageManager.h), GetAudioManager
// (audio/AudioManager.h).

// The process-wide application, created on the first call; never null.
BaseApp* GetApp();
// The application, or null while GetApp() has not created it.
BaseApp* GetAppIfCreated();
// The named variable of the game's settings store, created unset when absent.
Variant* GetAppSettingVariable(const std::string& name);
// Called by BaseApp::UpdateFrame once per frame, after the clocks advance and before the messages
// that are due are delivered.
void GameFrameHook();

// Whether the game has made its network client (null until it connects somewhere).
bool GameHasNetworkClient();
// Tells the game's network client that the display mode changed; called only while
// GameHasNetworkClient.
void NetworkClientDisplayChanged(int32_t value);

// ---- The chat: what the log display and the chat tab bar ask of the game ----

// A console line of the game's chat split into its category bit and the text to show.
struct ChatLineParts {
  int32_t category = 0;
  std::string text;
};

// The chat categories (bits) that the chat tab "Custom" shows.
uint32_t GetClientChatMask();
// The chat tab shown when no tab bar exists: 0 "All", 1 "World", 2 "Private", 3 "System",
// 4 "Custom"; the tab bar writes the index of a clicked tab into it.
int32_t& ChatTabSetting();
// Where the tab bar loads a tab picture from (the base path is not added to it).
std::string ResolveAssetPath(const std::string& fileName);
// The game's error log, printf conventions.
void LogGameError(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);
// Called when a log display is added to an entity (before it binds) and when one is destroyed.
void ChatTabContainerHook();
// The game's parser of chat lines.
ChatLineParts SplitChatCategory(const std::string& consoleText);

// ---- The game's menus, as the resolution menu (guikit/ResolutionMenu) uses them ----

// What the game's menus add to the x of their left-aligned items.
float GetMenuLeftOffset();
// Decorates a button made by the GUI construction kit. The resolution menu passes both colours
// 0xccb887ff, the margin ScaleYFrom768(20), the first flag true, the button's font scale and id,
// and the second flag false; it relies on no result.
void AddButtonBackground(Entity* button, uint32_t color, uint32_t secondColor, float margin, bool firstFlag,
                         float fontScale, uint32_t fontId, bool secondFlag);
// Queued (a MessageManager plain function) when a resolution menu starts closing: item 0 its
// return flag, item 1 1 when a video mode was chosen while it or a rebuilt copy was open, else 0
// (both uint32).
void OnResolutionMenuClosed(VariantList* list);
