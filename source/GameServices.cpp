// The services that the framework asks of the game, beside the application object (App.cpp).
#include "app/GameServices.h"
#include "app/SaveFolder.h"
#include "audio/AudioManagerFMOD.h"
#include "core/MessageManager.h"
#include "graphics/RenderBatcher.h"
#include "input/GamepadManager.h"

namespace {

// Made before WinMain runs and kept until the process ends; the audio manager shuts its engine
// down when it goes, the gamepad manager releases the controllers.
MessageManager g_messageManager;
AudioManagerFMOD g_audioManager;
GamepadManager g_gamepadManager;

}  // namespace

std::string GetAppName() { return "Blockvale"; }

MessageManager* GetMessageManager() { return &g_messageManager; }

AudioManager* GetAudioManager() { return &g_audioManager; }

GamepadManager* GetGamepadManager() { return &g_gamepadManager; }

// The sample program shows no world, so weld mode is never on; the scale of a world at rest.
float GetWorldWeldScale() { return 1; }

// The sample program makes no network client.
bool GameHasNetworkClient() { return false; }

void NetworkClientDisplayChanged(int32_t) {}
