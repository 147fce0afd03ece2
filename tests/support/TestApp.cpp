#include "support/TestApp.h"

#include "app/GameServices.h"

namespace {

TestApp* g_app = nullptr;
std::string g_appName = "CorvelTests";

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

void SetTestAppName(const std::string& name) { g_appName = name; }

std::string GetAppName() { return g_appName; }

Variant* GetAppSettingVariable(const std::string& name) {
  GetApp();
  return g_app->GetSettings().VarByName(name);
}
