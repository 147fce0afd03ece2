#pragma once

#include <windows.h>

#include "app/PlatformHost.h"

// The platform host over Win32: the window class "AppClass", the one main window, message
// boxes, the message pump and the keys the frame loop polls.
class WindowsPlatformHost : public PlatformHost {
public:
  // The instance that the window class and the main window belong to.
  explicit WindowsPlatformHost(HINSTANCE instance) : m_instance(instance) {}

  void PrepareProcess() override;
  void RegisterWindowClass() override;
  bool HasMainWindow() override;
  bool CreateMainWindow(const std::string& title, uint32_t style, int32_t width, int32_t height) override;
  void* GetNativeWindow() override;
  void ShowMainWindow() override;
  bool DestroyMainWindow() override;
  void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) override;
  bool IsAltEnterHeld() override;
  void TrackCursorInsideWindow() override;
  void Sleep(uint32_t milliseconds) override;
  void PostCloseMessage() override;
  // Alt combinations other than Alt+F4 are dropped here: they never reach the window procedure.
  void DispatchPendingMessages() override;

private:
  HINSTANCE m_instance;
};

// The main window; null while there is none.
HWND GetMainWindowHandle();
