/*
 * Holds one DrawingState, created on first use, and can zero it and drop its connections.
 */
#include "graphics/DrawingState.h"

DrawingState& GetDrawingState() {
  static DrawingState state;
  return state;
}

void ResetDrawingState() {
  DrawingState& state = GetDrawingState();
  state.imageBytes = 0;
  state.textureBytes = 0;
  state.unloadSurfaces.disconnect_all_slots();
  state.loadSurfaces.disconnect_all_slots();
}
