/*
 * Registers one window class on first use and makes a shown window whose client area has the
 * requested size; the destructor destroys it. If registration or creation fails, the handle stays
 * null.
 */
#include "TestWindow.h"

namespace {

constexpr char kClassName[] = "CorvelTestWindow";

void RegisterClassOnce() {
  // A function-local static runs the registration only once per process, even with several
  // windows.
  static const bool registered = [] {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;  // OpenGL keeps one device context per window
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

TestWindow::TestWindow(int clientWidth, int clientHeight) {
  RegisterClassOnce();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame = {0, 0, clientWidth, clientHeight};
  // The rectangle grows by the caption and borders, so the created window's client area comes out
  // at exactly the requested size.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  m_window = CreateWindowExA(0, kClassName, "Corvel test", style, 0, 0, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (m_window != nullptr) {
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
  }
}

TestWindow::~TestWindow() {
  if (m_window != nullptr) {
    DestroyWindow(m_window);
  }
}
