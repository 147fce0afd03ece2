#pragma once

#include <cstdint>

#include "core/Vec2i.h"
#include "platform/DesktopMetrics.h"

class MessageManager;
class VariantList;

// What the window procedure does with each event, free of Windows: the Windows side decodes a
// message and calls one of these. Positions are client pixels; each call maps them to screen
// coordinates (MapInputPoint) before it posts.

// A mouse button went down or up: finger 0 is the left button, 1 the right one.
void OnMouseButton(int32_t finger, bool down, int32_t x, int32_t y, int32_t modifiers);
// The mouse moved: a move of each held button (type 2), then a raw move (type 3).
void OnMouseMove(float x, float y, int32_t modifiers);
// The wheel turned by delta (signed, as the system reports it) at the client position.
void OnMouseWheel(int32_t x, int32_t y, int32_t delta, int32_t modifiers);
// Queues a GUI message of the type with the whole-pixel position as floats.
void SendMouseWheelMessage(MessageManager* manager, int32_t type, int32_t x, int32_t y, int32_t parm3,
                           int32_t parm4, uint32_t delayMs, int32_t timing);

// The client area became width x height (also after a display change). A size that is the
// current video mode's already drops the queued video-mode changes; the video-mode manager
// hears of the size once the call queued here runs (not of the empty size of a minimised
// window). After a display change the game's network client is told, unless a menu that
// changes the video mode is open.
void OnWindowSizeChanged(uint32_t width, uint32_t height, bool displayChanged);
// The deferred parts: [0] and [1] the size as uint32; no arguments.
void OnWindowSizeMessage(VariantList* arguments);
void OnDisplayChangeMessage(VariantList* arguments);

// A window move began: the frame loop stands still until it ends.
void OnWindowMoveStarted();
// When a move began more than 300 ms ago, posts how long it held the program (system message
// 50); forgets the move in any case.
void ReportWindowMovePause();
// A tick of the timer that keeps the application running during a modal move or size loop.
void SizeMoveTimerTick();
// The modal move or size loop ended.
void OnSizeMoveEnded();

// Whether the cursor is inside the client area now; leaving it releases every finger still down.
void OnCursorInsideCheck(bool inside);

// Where the window goes to sit in the middle of the desktop. A window cut to the usable area
// moves away from the taskbar by half the taskbar's thickness.
Vec2i GetCenteredWindowPosition(const ScreenRect& window, const ScreenRect& desktop);
