#pragma once

#include <cstdint>

#include <windows.h>

// The window procedure of the main window: it turns keyboard, mouse, wheel and touch messages
// into GUI messages (WindowEvents.h, KeyTranslation.h, TouchSlotTable.h decide what to post),
// follows size, move and display changes for the video modes, and keeps the application running
// with a 33 ms timer while Windows holds the frame loop in a modal move or size loop.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the window to the middle of the desktop (away from the taskbar when the window was cut
// to the usable area).
void CenterWindowOnDesktop(HWND window);
// Looks up the touch functions of user32 and registers the main window for touch input; without
// them touch stays off. A refused registration is reported and leaves touch on.
void RegisterTouchInput();
// Notes whether the cursor is inside the main window's client area; leaving it releases the
// fingers still down.
void TrackCursorInsideWindow();

// The modifier bits (ModifierKeyBits) of the keys held now.
int32_t GetModifierKeyBits();
// Mouse messages that Windows makes from pen and touch input, and every mouse message while the
// program is inactive.
bool IsTouchGeneratedMouseMessage();
