#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/BaseApp.h"
#include "core/VariantDB.h"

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

private:
  VariantDB m_settings;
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
