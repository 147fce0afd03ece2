// The services that the framework asks of the game, beside the application object (App.cpp).
#include "app/GameServices.h"
#include "app/LogMessage.h"
#include "app/SaveFolder.h"
#include "audio/AudioManagerFMOD.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityImageFactories.h"
#include "entity/EntityProperties.h"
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
