// The services that the framework asks of the game, beside the application object (App.cpp).
#include <cstdarg>

#include "app/GameServices.h"
#include "audio/AudioManagerFMOD.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/RenderBatcher.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "input/GamepadManager.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

// Made before WinMain runs and kept until the process ends; the audio manager shuts its engine
// down when it goes, the gamepad manager releases the controllers.
MessageManager g_messageManager;
AudioManagerFMOD g_audioManager;
GamepadManager g_gamepadManager;

}  // namespace

// The window's title and the save folder's name: the NAME given to corvel_add_game.
std::string GetAppName() { return CORVEL_APP_NAME; }

MessageManager* GetMessageManager() { return &g_messageManager; }

AudioManager* GetAudioManager() { return &g_audioManager; }

GamepadManager* GetGamepadManager() { return &g_gamepadManager; }

// The sample program shows no world, so weld mode is never on; the scale of a world at rest.
float GetWorldWeldScale() { return 1; }

// The sample program makes no network client.
bool GameHasNetworkClient() { return false; }

void NetworkClientDisplayChanged(int32_t) {}

// ---- The chat ----

namespace {

int32_t g_chatTabSetting = 0;

// The lobby files a line by its first character: "@" private (shown purple), "!" system (gold),
// anything else world.
constexpr int32_t kWorldChat = 4;
constexpr int32_t kPrivateChat = 16;
constexpr int32_t kSystemChat = 64;

}  // namespace

// The "Custom" tab of the lobby shows the private and the system lines.
uint32_t GetClientChatMask() { return kPrivateChat | kSystemChat; }

int32_t& ChatTabSetting() { return g_chatTabSetting; }

// The pictures lie beside the program, which is the working directory.
std::string ResolveAssetPath(const std::string& fileName) { return fileName; }

void LogGameError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogMessageV(format, arguments);
  va_end(arguments);
}

// The lobby keeps no chat window state of its own.
void ChatTabContainerHook() {}

ChatLineParts SplitChatCategory(const std::string& consoleText) {
  if (!consoleText.empty() && consoleText[0] == '@') {
    return ChatLineParts{kPrivateChat, "`5" + consoleText.substr(1) + "``"};
  }
  if (!consoleText.empty() && consoleText[0] == '!') {
    return ChatLineParts{kSystemChat, "`4" + consoleText.substr(1) + "``"};
  }
  return ChatLineParts{kWorldChat, consoleText};
}

// ---- The game's menus ----

float GetMenuLeftOffset() { return 0; }

// A box of the first colour behind the button, the margin larger on every side.
void AddButtonBackground(Entity* button, uint32_t color, uint32_t, float margin, bool, float, uint32_t,
                         bool) {
  Entity* parent = button->GetParent();
  if (parent == nullptr) {
    return;
  }
  const Vec2 border(margin, margin);
  MakeRect(parent, GetEntityPos(button) - border, GetEntitySize(button) + border * 2, color);
  parent->MoveChildToTop(button);
}

// The sample has no options menu to return to; it notes the close.
void OnResolutionMenuClosed(VariantList* list) {
  LogMessage("Resolution menu closed (return flag %u, mode chosen %u)", list->Get(0).GetUInt32(),
             list->Get(1).GetUInt32());
}
