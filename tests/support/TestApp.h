#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/BaseApp.h"
#include "core/VariantDB.h"

class AudioManager;

// The application object of the test programs. GetApp() creates one on first use; the
// harness shuts it down after every test, so each test starts with a fresh application.
class TestApp : public BaseApp {
public:
  TestApp();
  ~TestApp() override;

  // The settings store behind GetAppSettingVariable.
  VariantDB& GetSettings() { return m_settings; }

  // Moves the test clock on by the milliseconds, then runs one update and one render.
  void Step(double milliseconds);
  // Steps in frames of frameMs until at least totalMs have passed.
  void StepFor(double totalMs, double frameMs = 16);

  // Runs in GameFrameHook, once per update.
  void SetFrameHook(std::function<void()> hook) { m_frameHook = std::move(hook); }
  void RunFrameHook();

  // Sees every message handed to HandleMessage, before BaseApp handles it.
  void SetMessageHook(std::function<void(const Message&)> hook) { m_messageHook = std::move(hook); }
  void HandleMessage(const Message& message) override;

  void ScreenSizeChanged() override { ++m_screenSizeChanges; }
  int GetScreenSizeChanges() const { return m_screenSizeChanges; }

  // The video mode that GameHook12 names (none by default).
  void SetRequestedVideoMode(const std::string& name) { m_requestedVideoMode = name; }
  // What Init answers after BaseApp::Init ran.
  void SetInitResult(bool result) { m_initResult = result; }

  // The platform-layer hooks record themselves in AppHookCalls(), then do what BaseApp does.
  bool OnStartup() override;
  void BeforeVideoInit() override;
  bool Init() override;
  void UpdateFrame() override;
  void RenderFrame() override;
  void EnterBackground() override;
  void EnterForeground() override;
  void ToggleFullscreen() override;
  void Shutdown() override;
  void GameHook10(const std::string& videoModeName) override;
  void GameHook12(std::string& videoModeName) override;
  void GameHook16(int32_t value) override;

private:
  VariantDB m_settings;
  std::string m_requestedVideoMode;
  bool m_initResult = true;
  std::function<void()> m_frameHook;
  std::function<void(const Message&)> m_messageHook;
  int m_screenSizeChanges = 0;
};

// The test application, created and initialised when needed.
TestApp& InitTestApp();

// Shuts the current test application down, if there is one.
void ShutdownTestApp();

// Names the test application (GetAppName, and so the save folder); "CorvelTests" by default.
void SetTestAppName(const std::string& name);

// The hooks of the test applications in call order ("OnStartup", "Init", "GameHook10 Windows",
// ...); it outlives the application, and the harness empties it after every test.
std::vector<std::string>& AppHookCalls();

// The audio manager that GetAudioManager answers with; none by default.
void SetTestAudioManager(AudioManager* manager);

// The world view scale that GetWorldWeldScale answers with; 1 by default.
void SetTestWorldWeldScale(float scale);

// Deletes the GamepadManager that GetGamepadManager answers with, with its providers and pads;
// the next call makes a new one.
void ResetTestGamepadManager();

// Gives the test programs a network client whose display-change operation calls the function;
// an empty function means no client.
void SetTestNetworkClient(std::function<void(int32_t)> displayChanged);
