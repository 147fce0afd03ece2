#pragma once

#include <cstdint>
#include <functional>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "core/Vec2i.h"

// The process-wide screen metrics: the size of the drawing surface (all GUI layout and the
// orthographic view use it), the size of the window's video mode, the orientation, an
// estimated density and the on-screen keyboard flag. Plain variables of the main thread.
//
// Orientation: 1 upright, 2 upside down, 3 and 4 sideways (turned -90 and +90 degrees).

// Stores the screen size and orientation (the forced orientation, when set, replaces the
// argument), copies the video mode's size as the physical size, and tells the listener.
void SetupScreenInfo(int32_t width, int32_t height, int32_t orientation);

int32_t GetScreenWidth();
int32_t GetScreenHeight();
float GetScreenWidthF();
float GetScreenHeightF();
Vec2 GetScreenSize();
// (0, 0, width, height).
Rect GetScreenRect();
// The video mode's size, as last copied by SetupScreenInfo.
int32_t GetPhysicalScreenWidth();
int32_t GetPhysicalScreenHeight();
int32_t GetScreenOrientation();
// No virtual screen size is ever set here: both give 0.
int32_t GetVirtualScreenWidth();
int32_t GetVirtualScreenHeight();
bool IsSidewaysOrientation();
// Takes effect at the next SetupScreenInfo; 0 clears it.
void SetForcedOrientation(int32_t orientation);

// Window client coordinates and screen coordinates coincide: the point comes back unchanged.
void MapInputPoint(float& x, float& y);
void MapInputPointI(int32_t& x, int32_t& y);
// The rectangle in video-mode pixels, which are screen pixels here: r unchanged.
Rect ScaleRectToPhysicalScreen(const Rect& r);

// Width or height above 480.
bool IsScreenAbove480();
// Width or height above 1023, at an estimated density below 274.
bool IsLargeLowDpiScreen();
// Dots per inch guessed from the screen size at the first call; later calls give the same.
int32_t EstimateScreenDPI();

// Whether the on-screen keyboard is marked as shown.
bool IsKeyboardActive();
// Stores a changed flag and tells the listener; an unchanged flag does nothing.
void SetKeyboardActive(bool active);

// Who hears of changes: the living application installs itself (BaseApp::ScreenSizeChanged, and
// its KeyboardActiveSignal with [0] the flag as uint32). Either function may be empty.
struct ScreenListener {
  std::function<void()> sizeChanged;
  std::function<void(bool active)> keyboardActiveChanged;
};
void SetScreenListener(ScreenListener listener);

// Where SetupScreenInfo reads the video mode's size; the video-mode manager installs itself
// here. Without a source the physical size stays as it was.
void SetVideoModeSizeSource(std::function<Vec2i()> source);

// Everything above back to its state at process start (the test harness calls it).
void ResetScreenMetrics();
