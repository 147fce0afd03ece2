#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TestWindow.h"

// A colour read back from the frame.
struct Rgba {
  int r, g, b, a;
};

constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};

// A test that draws through the render device on the OpenGL backend into a real 320 x 240
// window and reads the pixels back from the frame before it is presented.
class GlWindowTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override;
  void TearDown() override;

  // Starts the device as the program does, and paints the whole screen black.
  void Start(int32_t rendererType);
  // Reads the frame drawn so far.
  void ReadFrame();
  // The pixel at (x, y), counted from the top left.
  Rgba At(int x, int y) const;
  void ExpectColor(int x, int y, Rgba expected, int tolerance = 0) const;

private:
  std::unique_ptr<TestWindow> m_window;
  std::vector<uint8_t> m_pixels;
};
