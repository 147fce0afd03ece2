#include "app/BaseApp.h"

namespace {

bool g_appAlive = false;

}  // namespace

BaseApp::BaseApp() { g_appAlive = true; }

BaseApp::~BaseApp() = default;

void BaseApp::Shutdown() {
  g_appAlive = false;
  delete this;
}

bool IsAppAlive() { return g_appAlive; }
