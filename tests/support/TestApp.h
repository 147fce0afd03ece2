#pragma once

#include <string>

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

private:
  VariantDB m_settings;
};

// Shuts the current test application down, if there is one.
void ShutdownTestApp();

// Names the test application (GetAppName, and so the save folder); "CorvelTests" by default.
void SetTestAppName(const std::string& name);
