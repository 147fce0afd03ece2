#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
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

// Names what a look at the screen finds amiss, comma-separated; empty when everything holds.
using ScreenCheck = std::function<std::string(const ClientPixels&)>;

// Adds the name to the list of what is amiss unless the thing holds.
void Note(std::string& amiss, bool holds, const std::string& what);

// Looks at the window until the check finds nothing amiss or the time is up; returns what the
// last look found amiss (empty: it all came to hold). On a loaded machine a program may draw only
// a few frames a second, so tests wait for what they check, never for a fixed time.
std::string WaitForScreen(HWND window, const ScreenCheck& check, DWORD timeoutMs);

// Checks that the client pixel is near the colour (or, with shown false, is not).
ScreenCheck PixelShows(POINT at, uint32_t rgb, bool shown, const std::string& what);
