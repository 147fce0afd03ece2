#pragma once

#include <cstdint>

#include "graphics/gpu/Handles.h"

// The process-wide scissor and stencil stacks that every submission of the framework's
// drawing applies, and the submission itself. Both stacks start empty and live for the whole
// process; callers pair each pop with an earlier push of their own.

// A clip rectangle in window pixels, y pointing down.
struct ScissorRect {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

void PushClipRect(const ScissorRect& rect);
// Popping an empty stack reports the fault and changes nothing.
void PopClipRect();
// state: a stencil state of the GPU layer (gpu/RenderState.h).
void PushStencilState(uint32_t state);
// Popping an empty stack reports the fault and changes nothing.
void PopStencilState();

// Submits the draw set up so far to view 0 with the program, clipped by the top of the scissor
// stack and tested by the top of the stencil stack (for front and back faces) when they are
// not empty.
void SubmitWithProgram(gpu::ProgramHandle program);

// Empties both stacks.
void ClearRenderStacks();
