/*
 * Provides the test programs' application object, along with the process-wide services that
 * application code reaches through free functions. Each service is backed by a file-scope global
 * that tests set and the harness resets. TestApp records itself in g_app when it is constructed
 * and clears it when destroyed, and GetApp creates one when none exists. Its lifecycle overrides
 * append their names to AppHookCalls and then hand over to BaseApp. Step advances TestClock before
 * the update and render, so that frame sees the new time.
 */
#include "support/TestApp.h"

#include <memory>

#include "app/GameServices.h"
#include "audio/AudioManager.h"
#include "core/MessageManager.h"
#include "graphics/RenderBatcher.h"
#include "input/GamepadManager.h"
#include "runtime/SaveFolder.h"
#include "support/TestClock.h"

namespace {

// The live TestApp, set by its constructor and cleared by its destructor.
TestApp* g_app = nullptr;
std::string g_appName = "CorvelTests";
AudioManager* g_audioManager = nullptr;
std::function<void(int32_t)> g_networkClient;
float g_worldWeldScale = 1;
// Created on first use; ResetTestGamepadManager drops it.
std::unique_ptr<GamepadManager> g_gamepadManager;

// The record lives in a function-local static, so entries outlive the application.
void RecordHook(const std::string& call) { AppHookCalls().push_back(call); }

}  // namespace

TestApp::TestApp() { g_app = this; }

TestApp::~TestApp() { g_app = nullptr; }

void TestApp::Step(double milliseconds) {
  // The clock moves first so that UpdateFrame reads the later time.
  TestClock::Advance(milliseconds);
  UpdateFrame();
  RenderFrame();
}

void TestApp::StepFor(double totalMs, double frameMs) {
  // Runs whole frames until totalMs is reached or passed; StepFor(50, 16) takes four steps, or 64
  // ms. frameMs has to be above zero for the loop to end.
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

bool TestApp::OnStartup() {
  RecordHook("OnStartup");
  return BaseApp::OnStartup();
}

void TestApp::BeforeVideoInit() { RecordHook("BeforeVideoInit"); }

bool TestApp::Init() {
  RecordHook("Init");
  // BaseApp::Init runs first even when m_initResult is false; the result is then false.
  return BaseApp::Init() && m_initResult;
}

void TestApp::UpdateFrame() {
  RecordHook("UpdateFrame");
  BaseApp::UpdateFrame();
}

void TestApp::RenderFrame() {
  RecordHook("RenderFrame");
  BaseApp::RenderFrame();
}

void TestApp::EnterBackground() {
  RecordHook("EnterBackground");
  BaseApp::EnterBackground();
}

void TestApp::EnterForeground() {
  RecordHook("EnterForeground");
  BaseApp::EnterForeground();
}

// Only records the call; BaseApp is not called.
void TestApp::ToggleFullscreen() { RecordHook("ToggleFullscreen"); }

void TestApp::Shutdown() {
  RecordHook("Shutdown");
  BaseApp::Shutdown();
}

void TestApp::GameHook10(const std::string& videoModeName) { RecordHook("GameHook10 " + videoModeName); }

// Overwrites the name with the requested mode, which is empty unless a test set one, and records
// nothing.
void TestApp::GameHook12(std::string& videoModeName) { videoModeName = m_requestedVideoMode; }

void TestApp::GameHook16(int32_t value) { RecordHook("GameHook16 " + std::to_string(value)); }

std::vector<std::string>& AppHookCalls() {
  static std::vector<std::string> calls;
  return calls;
}

TestApp& InitTestApp() {
  GetApp();
  // Init runs only once per application, so repeated calls reuse the initialised one.
  if (!g_app->IsInitialized()) {
    g_app->Init();
  }
  return *g_app;
}

void ShutdownTestApp() {
  // Does nothing when no application exists and does not create one.
  if (g_app != nullptr) {
    g_app->Shutdown();
  }
}

BaseApp* GetApp() {
  if (g_app == nullptr) {
    // The constructor stores the object in g_app, so the pointer from new is not kept here.
    new TestApp();
  }
  return g_app;
}

BaseApp* GetAppIfCreated() { return g_app; }

void SetTestAppName(const std::string& name) { g_appName = name; }

std::string GetAppName() { return g_appName; }

Variant* GetAppSettingVariable(const std::string& name) {
  GetApp();
  // Creates the application first if needed, so the settings store exists.
  return g_app->GetSettings().VarByName(name);
}

void SetTestAudioManager(AudioManager* manager) { g_audioManager = manager; }

AudioManager* GetAudioManager() { return g_audioManager; }

void SetTestWorldWeldScale(float scale) { g_worldWeldScale = scale; }

float GetWorldWeldScale() { return g_worldWeldScale; }

void SetTestNetworkClient(std::function<void(int32_t)> displayChanged) {
  g_networkClient = std::move(displayChanged);
}

bool GameHasNetworkClient() { return static_cast<bool>(g_networkClient); }

void NetworkClientDisplayChanged(int32_t value) {
  if (g_networkClient) {
    g_networkClient(value);
  }
}

MessageManager* GetMessageManager() {
  // One manager for the whole process; the harness deletes its messages between tests.
  static MessageManager manager;
  return &manager;
}

GamepadManager* GetGamepadManager() {
  if (g_gamepadManager == nullptr) {
    g_gamepadManager = std::make_unique<GamepadManager>();
  }
  return g_gamepadManager.get();
}

void ResetTestGamepadManager() { g_gamepadManager.reset(); }

void GameFrameHook() {
  // Without an application, the frame hook is skipped.
  if (g_app != nullptr) {
    g_app->RunFrameHook();
  }
}
