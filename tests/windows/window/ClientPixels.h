#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The window's client area as the screen shows it (the desktop's pixels, which hold what OpenGL
// presented), rows from the top.
class ClientPixels {
public:
  explicit ClientPixels(HWND window);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Whether the pixel is within tolerance of the colour (0xRRGGBB) in every channel.
  bool Near(int x, int y, uint32_t rgb, int tolerance) const;
  // How many pixels of the box are within tolerance of the colour.
  int Count(int left, int top, int right, int bottom, uint32_t rgb, int tolerance) const;

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_pixels;
};

// Whether the client pixel comes near the colour within the time: under load a slide takes
// more frames than on an idle machine.
bool PixelComesNear(HWND window, POINT at, uint32_t rgb, DWORD timeoutMs);
