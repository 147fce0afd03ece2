#include "support/TestApp.h"

#include "app/GameServices.h"
#include "core/MessageManager.h"
#include "support/TestClock.h"

namespace {

TestApp* g_app = nullptr;
std::string g_appName = "CorvelTests";

}  // namespace

TestApp::TestApp() { g_app = this; }

TestApp::~TestApp() { g_app = nullptr; }

void TestApp::Step(double milliseconds) {
  TestClock::Advance(milliseconds);
  UpdateFrame();
  RenderFrame();
}

void TestApp::StepFor(double totalMs, double frameMs) {
  for (double passed = 0; passed < totalMs; passed += frameMs) {
    Step(frameMs);
  }
}

void TestApp::RunFrameHook() {
  if (m_frameHook) {
    m_frameHook();
  }
}

void TestApp::HandleMessage(const Message& message) {
  if (m_messageHook) {
    m_messageHook(message);
  }
  BaseApp::HandleMessage(message);
}

TestApp& InitTestApp() {
  GetApp();
  if (!g_app->IsInitialized()) {
    g_app->Init();
  }
  return *g_app;
}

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

MessageManager* GetMessageManager() {
  static MessageManager manager;
  return &manager;
}

void GameFrameHook() {
  if (g_app != nullptr) {
    g_app->RunFrameHook();
  }
}
