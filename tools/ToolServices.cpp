// The game-side accessors of the asset tools: one application object, made on first use.
#include "app/BaseApp.h"
#include "app/GameServices.h"

BaseApp* GetApp() {
  static BaseApp app;
  return &app;
}

BaseApp* GetAppIfCreated() { return IsAppAlive() ? GetApp() : nullptr; }

std::string GetAppName() { return "CorvelTools"; }
