#pragma once

#include <cstdint>

#include "core/Signals.h"

// What the drawing code shares with the application object without reaching up to it: the
// memory counters it keeps and the two signals fired around a video change. BaseApp's accessors
// of the same names use this one process-wide record; the application's end resets it, which
// disconnects every slot.
struct DrawingState {
  // Bytes of CPU-side images (SoftSurface) and of GPU textures (Surface): "M:" and "T:" of the
  // frame-rate line.
  int32_t imageBytes = 0;
  int32_t textureBytes = 0;
  // Fired before a video change: surfaces release their textures.
  VoidSignal unloadSurfaces;
  // Fired after it: surfaces that can restore their textures do.
  VoidSignal loadSurfaces;
};

DrawingState& GetDrawingState();

// Counters back to zero, every slot of both signals disconnected.
void ResetDrawingState();
