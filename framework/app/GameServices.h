#pragma once

#include <cstdint>
#include <string>

class BaseApp;
class Variant;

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
