/*
 * Grabs a window's client area from the screen into a 32-bit, top-down copy and answers colour
 * questions about it. The constructor finds the client size and its screen origin, blits the
 * desktop into a DIB section, flushes GDI and copies the bits out, so later reads need no GDI
 * objects. Near and Count compare pixels channel by channel. WaitForScreen takes a fresh snapshot
 * every 100 ms and runs a ScreenCheck on it until the check reports nothing amiss or the time runs
 * out.
 */
#include "ClientPixels.h"

#include <cstdlib>

ClientPixels::ClientPixels(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  m_width = client.right;
  m_height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = m_width;
  info.bmiHeader.biHeight = -m_height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, m_width, m_height, screen, origin.x, origin.y, SRCCOPY);
  // The blit may still sit in GDI's batch; the bits are read directly below, so they must hold it
  // first.
  GdiFlush();
  const auto* bytes = static_cast<const uint8_t*>(bits);
  // Four bytes a pixel with no row padding, since 32-bit rows are always whole multiples of four
  // bytes: a 1024 x 768 client gives 3145728 bytes.
  m_pixels.assign(bytes, bytes + static_cast<size_t>(m_width) * m_height * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

bool ClientPixels::Near(int x, int y, uint32_t rgb, int tolerance) const {
  const uint8_t* pixel = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];  // blue, green, red, unused
  return std::abs(pixel[2] - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance &&
         std::abs(pixel[1] - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance &&
         std::abs(pixel[0] - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

int ClientPixels::Count(int left, int top, int right, int bottom, uint32_t rgb, int tolerance) const {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      count += Near(x, y, rgb, tolerance) ? 1 : 0;
    }
  }
  return count;
}

void Note(std::string& amiss, bool holds, const std::string& what) {
  if (!holds) {
    // Noting "the label" and then "the button" gives "the label, the button".
    amiss += (amiss.empty() ? "" : ", ") + what;
  }
}

std::string WaitForScreen(HWND window, const ScreenCheck& check, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const std::string amiss = check(ClientPixels(window));
    // The time is checked only after a look, so even a zero timeout takes one snapshot.
    if (amiss.empty() || GetTickCount64() - start >= timeoutMs) {
      return amiss;
    }
    Sleep(100);
  }
}

ScreenCheck PixelShows(POINT at, uint32_t rgb, bool shown, const std::string& what) {
  return [at, rgb, shown, what](const ClientPixels& screen) {
    std::string amiss;
    Note(amiss, screen.Near(at.x, at.y, rgb, 16) == shown, what);
    return amiss;
  };
}
