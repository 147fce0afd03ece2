#pragma once

#include <cstdint>
#include <string>

// What the program's start-up, frame loop and shutdown (MainLoop.h) need from the operating
// system. The Windows platform layer implements it over Win32; the tests fake it.
class PlatformHost {
public:
  enum class MessageBoxKind {
    Plain,        // an OK button
    Information,  // an information icon
  };

  virtual ~PlatformHost() = default;

  // The system's default double-click time; the executable's folder as the working directory.
  virtual void PrepareProcess() = 0;
  // Registers the class of the main window.
  virtual void RegisterWindowClass() = 0;

  virtual bool HasMainWindow() = 0;
  // Makes the main window at the top left of the desktop with the title, the style and the
  // outer size; false when it cannot be made.
  virtual bool CreateMainWindow(const std::string& title, uint32_t style, int32_t width, int32_t height) = 0;
  // The main window as the GPU layer draws into it (an HWND on Windows).
  virtual void* GetNativeWindow() = 0;
  // Centres the new main window on the desktop, shows it and registers it for touch input.
  virtual void ShowMainWindow() = 0;
  // False when the system refused; the window is forgotten in any case.
  virtual bool DestroyMainWindow() = 0;

  // A message box without owner window.
  virtual void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) = 0;

  // Whether Enter and Alt are both held right now.
  virtual bool IsAltEnterHeld() = 0;
  // Releases the fingers still down when the cursor has left the window (OnCursorInsideCheck).
  virtual void TrackCursorInsideWindow() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Asks the main window to close, as its close button does; the frame loop then ends.
  virtual void PostCloseMessage() = 0;
  // Hands every pending window message to the window procedure.
  virtual void DispatchPendingMessages() = 0;
};
