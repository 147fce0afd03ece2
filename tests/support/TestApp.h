#pragma once

#include "app/BaseApp.h"

// The application object of the test programs. GetApp() creates one on first use; the
// harness shuts it down after every test, so each test starts with a fresh application.
class TestApp : public BaseApp {
public:
  TestApp();
  ~TestApp() override;
};

// Shuts the current test application down, if there is one.
void ShutdownTestApp();
