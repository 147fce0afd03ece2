/*
 * Checks the clip-rectangle and stencil stacks. Every submitted draw carries the top clip as its
 * scissor and the top stencil state, or none when a stack is empty. Popping an empty stack is
 * logged under the function's name, sets the application's error flag and leaves the stack empty.
 */
#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderStacks.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"

using RenderStacks = RecordingRenderTest;

TEST_F(RenderStacks, EverySubmissionAppliesTheTopsOfBothStacks) {
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  PushClipRect({1, 2, 30, 40});
  PushClipRect({5, 6, 7, 8});
  PushStencilState(gpu::kStencilTestEqual | gpu::StencilFuncRef(1));
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  PopClipRect();
  PopStencilState();
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  PopClipRect();
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);

  ASSERT_EQ(Draws().size(), 4u);
  // Draw 0 comes before any push, draw 1 is under both clips and the stencil, draw 2 follows one
  // clip pop and the stencil pop, and draw 3 follows all pops.
  EXPECT_FALSE(Draws()[0].hasScissor);
  EXPECT_EQ(Draws()[0].stencilFront, gpu::kStencilNone);
  EXPECT_EQ(Draws()[1].scissor, (std::array<uint16_t, 4>{5, 6, 7, 8}));
  EXPECT_EQ(Draws()[1].stencilFront, gpu::kStencilTestEqual | 1u);
  EXPECT_EQ(Draws()[1].stencilBack, gpu::kStencilNone);
  EXPECT_EQ(Draws()[2].scissor, (std::array<uint16_t, 4>{1, 2, 30, 40}));
  EXPECT_EQ(Draws()[2].stencilFront, gpu::kStencilNone);
  EXPECT_FALSE(Draws()[3].hasScissor);
  EXPECT_EQ(Draws()[3].view, 0);
  EXPECT_EQ(Draws()[3].depth, 0u);
}

TEST_F(RenderStacks, PoppingAnEmptyStackIsReportedAndChangesNothing) {
  LogCapture log;
  PopClipRect();
  PopStencilState();
  EXPECT_TRUE(log.Contains("PopClipRect"));
  EXPECT_TRUE(log.Contains("PopStencilState"));
  EXPECT_TRUE(GetApp()->GetErrorFlag());

  PushClipRect({1, 1, 1, 1});
  PopClipRect();
  // The extra pop must not leave a scissor behind.
  PopClipRect();
  FillRectWithColor(0xFFFFFFFF, 0, 0, 1, 1);
  EXPECT_FALSE(Draws().back().hasScissor);
}
