#pragma once

#include <cstdint>

#include "core/Vec2i.h"

// The main window's styles (Windows style bits; the portable code only passes them on).
constexpr uint32_t kFramedWindowStyle = 0x80C80008;          // popup, caption, system menu
constexpr uint32_t kBorderlessWindowStyleMask = 0xFF30FFFF;  // leaves popup and bit 0x8

// The framed style, or the borderless one in full-screen and borderless-window mode.
uint32_t GetWindowStyleForVideoMode();

// Shrinks a client size by the frame that the window would add around it: nothing in
// full-screen mode, else the frame of the borderless or the framed style.
void SubtractWindowFrameFromSize(Vec2i& size);
