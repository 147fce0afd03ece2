/*
 * Keeps two process-wide stacks, one of clip rectangles and one of GPU stencil states, that
 * drawing code pushes and pops around its draws. SubmitWithProgram reads only their tops, right
 * before each submission, so a draw is governed by the stack contents when it is submitted, not
 * when the state was pushed.
 */
#include "graphics/RenderStacks.h"

#include <vector>

#include "graphics/gpu/Gpu.h"
#include "runtime/ErrorReport.h"

namespace {

std::vector<ScissorRect> g_scissorStack;
std::vector<uint32_t> g_stencilStack;

}  // namespace

void PushClipRect(const ScissorRect& rect) { g_scissorStack.push_back(rect); }

void PopClipRect() {
  if (g_scissorStack.empty()) {
    LogWithSource("ERROR", "PopClipRect", __LINE__, "!g_scissorStack.empty()");
    return;
  }
  g_scissorStack.pop_back();
}

void PushStencilState(uint32_t state) { g_stencilStack.push_back(state); }

void PopStencilState() {
  if (g_stencilStack.empty()) {
    LogWithSource("ERROR", "PopStencilState", __LINE__, "!g_stencilStack.empty()");
    return;
  }
  g_stencilStack.pop_back();
}

void SubmitWithProgram(gpu::ProgramHandle program) {
  if (!g_scissorStack.empty()) {
    const ScissorRect& top = g_scissorStack.back();
    gpu::SetScissor(top.x, top.y, top.width, top.height);
  }
  // Only the top state counts; an earlier state comes back into force just by popping down to it.
  if (!g_stencilStack.empty()) {
    gpu::SetStencil(g_stencilStack.back(), gpu::kStencilNone);
  }
  gpu::Submit(0, program, 0);
}

void ClearRenderStacks() {
  g_scissorStack.clear();
  g_stencilStack.clear();
}
