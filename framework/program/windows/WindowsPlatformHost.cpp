/*
 * Implements the Win32 host over one file-scope window handle, which GetMainWindowHandle and the
 * window methods share. RegisterWindowClass must run before CreateMainWindow, since both use the
 * same class name. ShowMainWindow centres the window, shows it and then turns on touch.
 * DispatchPendingMessages drains the thread's queue without blocking, so the frame loop can call
 * it once per frame.
 */
#include "program/windows/WindowsPlatformHost.h"

#include "platform/FileSystem.h"
#include "program/windows/MainWindowProc.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kWindowClassName[] = "AppClass";

HWND g_mainWindow = nullptr;

}  // namespace

HWND GetMainWindowHandle() { return g_mainWindow; }

void WindowsPlatformHost::PrepareProcess() {
  SetDoubleClickTime(0);  // the system's default
  // Relative file paths used later resolve against the executable's folder rather than wherever
  // the program was started from.
  SetCurrentDirectoryA(GetExecutableDirectory().c_str());
}

void WindowsPlatformHost::RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  // Without CS_DBLCLKS Windows sends no double-click messages to this window.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = m_instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClassName;
  RegisterClassA(&windowClass);
}

bool WindowsPlatformHost::HasMainWindow() { return g_mainWindow != nullptr; }

bool WindowsPlatformHost::CreateMainWindow(const std::string& title, uint32_t style, int32_t width,
                                           int32_t height) {
  // Created at the desktop's top-left corner; ShowMainWindow centres it afterwards.
  g_mainWindow = CreateWindowExA(0, kWindowClassName, title.c_str(), style, 0, 0, width, height, nullptr,
                                 nullptr, m_instance, nullptr);
  return g_mainWindow != nullptr;
}

void* WindowsPlatformHost::GetNativeWindow() { return g_mainWindow; }

void WindowsPlatformHost::ShowMainWindow() {
  CenterWindowOnDesktop(g_mainWindow);
  ShowWindow(g_mainWindow, SW_SHOW);
  RegisterTouchInput();
}

bool WindowsPlatformHost::DestroyMainWindow() {
  const bool destroyed = DestroyWindow(g_mainWindow) != 0;
  // Cleared even when DestroyWindow fails, so HasMainWindow reports false afterwards.
  g_mainWindow = nullptr;
  return destroyed;
}

void WindowsPlatformHost::ShowMessageBox(const std::string& text, const std::string& caption,
                                         MessageBoxKind kind) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(),
              kind == MessageBoxKind::Information ? MB_ICONINFORMATION : MB_OK);
}

bool WindowsPlatformHost::IsAltEnterHeld() {
  return GetAsyncKeyState(VK_RETURN) != 0 && GetAsyncKeyState(VK_MENU) != 0;
}

void WindowsPlatformHost::TrackCursorInsideWindow() { ::TrackCursorInsideWindow(); }

void WindowsPlatformHost::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

void WindowsPlatformHost::PostCloseMessage() { PostMessageA(g_mainWindow, WM_CLOSE, 0, 0); }

void WindowsPlatformHost::DispatchPendingMessages() {
  MSG message;
  // PM_NOREMOVE only tests for a message, so GetMessageA below, which removes it, never blocks;
  // the loop ends as soon as the queue is empty.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) == 1) {
    const BOOL result = GetMessageA(&message, nullptr, 0, 0);
    if (message.message == WM_SYSKEYDOWN && message.wParam != VK_F4) {
      continue;
    }
    // GetMessageA returns 0 for WM_QUIT and -1 on error; either is logged and not dispatched.
    if (result <= 0) {
      LogMessage("Error?");
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
