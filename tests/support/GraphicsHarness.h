#pragma once

#include <gtest/gtest.h>

#include "graphics/gpu/RecordingBackend.h"

// Puts the graphics state back as a fresh process has it, with the GPU layer recording
// instead of drawing (the test programs call it at start and after every test).
void ResetGraphicsState();

// A test with a running render device on the recording backend, a 640 x 480 screen and its
// orthographic view, as the program has them after its video set-up.
class RecordingRenderTest : public ::testing::Test {
protected:
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;

  void SetUp() override;

  // The draws submitted since the last gpu::Frame.
  static const std::vector<gpu::RecordedDraw>& Draws();
};
