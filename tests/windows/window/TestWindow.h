#pragma once

#include <windows.h>

// A plain shown Win32 window whose client area has the given size; destroyed with the object.
// The window procedure is the default one: enough for drawing into it.
class TestWindow {
public:
  TestWindow(int clientWidth, int clientHeight);
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();

  HWND GetHandle() const { return m_window; }

private:
  HWND m_window = nullptr;
};
