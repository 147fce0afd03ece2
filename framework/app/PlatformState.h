#pragma once

#include <cstdint>

#include "app/FrameRateLimiter.h"
#include "app/TouchSlotTable.h"

// The platform layer's process-wide state, shared by the frame loop, the window procedure and
// the video modes. Main thread only.
struct PlatformState {
  // Set when the window is asked to close; ends the frame loop.
  bool quitRequested = false;
  // While set, the loop updates and draws and the window takes input; cleared while the
  // renderer is being re-created.
  bool active = true;
  // While set, nothing is drawn.
  bool minimised = false;
  // Whether Alt+Enter calls BaseApp::ToggleFullscreen; the game may clear it at start-up.
  bool altEnterToggleAllowed = true;
  // Windows made and video changes handled without a new window; past 2 every video change
  // makes a new window and renderer.
  uint32_t windowCreationCount = 0;
  FrameRateLimiter frameRateLimiter;
  // Whether the line that says the first frame is on the screen has been logged.
  bool firstFrameLogged = false;

  // The window procedure's own state.
  TouchSlotTable touchSlots;
  bool leftButtonDown = false;
  bool rightButtonDown = false;
  // Whether the cursor was inside the client area at the last check.
  bool cursorInside = true;
  // Whether a window move is being timed, and the system tick when it began.
  bool moveTimed = false;
  uint32_t moveStartTime = 0;
};

PlatformState& GetPlatformState();
// Back to the state at process start (the test harness calls it).
void ResetPlatformState();

// The game may clear it in BaseApp::OnStartup: Alt+Enter then does nothing.
void SetAltEnterToggleAllowed(bool allowed);
bool IsAltEnterToggleAllowed();
