#pragma once

#include "app/Console.h"

// The framework's application object. The game derives its application from it; exactly one
// exists per process, created on first use by GetApp().
class BaseApp {
public:
  BaseApp();
  BaseApp(const BaseApp&) = delete;
  BaseApp& operator=(const BaseApp&) = delete;
  virtual ~BaseApp();

  // Clears the alive flag and destroys the application.
  virtual void Shutdown();

  // Raised by ReportError and LogWithSource; never cleared by the framework.
  bool GetErrorFlag() const { return m_errorFlag; }
  void SetErrorFlag(bool flag) { m_errorFlag = flag; }

  Console& GetConsole() { return m_console; }

private:
  bool m_errorFlag = false;
  Console m_console;
};

// Whether an application object exists and has not shut down.
bool IsAppAlive();
