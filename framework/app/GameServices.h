#pragma once

#include <cstdint>
#include <string>

class BaseApp;
class MessageManager;
class Variant;

// What the framework needs from the game side. The framework declares these and the game
// application defines them; the test support library defines its own.

// The process-wide application, created on the first call; never null.
BaseApp* GetApp();
// The application, or null while GetApp() has not created it.
BaseApp* GetAppIfCreated();
// The application's title: the window title and the name of the save folder.
std::string GetAppName();
// The named variable of the game's settings store, created unset when absent.
Variant* GetAppSettingVariable(const std::string& name);
// The process-wide MessageManager, which lives until the process ends.
MessageManager* GetMessageManager();
// Called by BaseApp::UpdateFrame once per frame, after the clocks advance and before the messages
// that are due are delivered.
void GameFrameHook();

// Whether the game has made its network client (null until it connects somewhere).
bool GameHasNetworkClient();
// Tells the game's network client that the display mode changed; called only while
// GameHasNetworkClient.
void NetworkClientDisplayChanged(int32_t value);
