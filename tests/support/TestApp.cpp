#include "support/TestApp.h"

#include "app/GameServices.h"

namespace {

TestApp* g_app = nullptr;

}  // namespace

TestApp::TestApp() { g_app = this; }

TestApp::~TestApp() { g_app = nullptr; }

void ShutdownTestApp() {
  if (g_app != nullptr) {
    g_app->Shutdown();
  }
}

BaseApp* GetApp() {
  if (g_app == nullptr) {
    new TestApp();
  }
  return g_app;
}

BaseApp* GetAppIfCreated() { return g_app; }

std::string GetAppName() { return "CorvelTests"; }
