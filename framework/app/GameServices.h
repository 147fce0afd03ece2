#pragma once

#include <cstdint>
#include <string>

class BaseApp;
class Entity;
class Variant;
class VariantList;

// What the application object needs from the game side. The framework declares these and the
// game application defines them; the test support library defines its own. The game-side
// accessors that lower layers call are declared beside their users: GetAppName
// (app/SaveFolder.h), GetMessageManager (core/MessageManager.h), GetAudioManager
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

// ---- The game's menus, as the resolution menu (entity/ResolutionMenu) uses them ----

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
