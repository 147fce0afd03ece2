/*
 * Fixture plumbing for drawing into a real window through the OpenGL backend. SetUp makes the
 * window and hands its handle to the gpu layer before any device exists. Start brings the device
 * up and blacks the frame, ReadFrame copies the back buffer, and At and ExpectColor read that
 * copy. TearDown shuts the device down before the window goes.
 */
#include "GlWindowTest.h"

#include <GL/gl.h>

#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/gpu/Gpu.h"

void GlWindowTest::SetUp() {
  gpu::UseRecordingBackend(false);
  m_window = std::make_unique<TestWindow>(kWidth, kHeight);
  ASSERT_NE(m_window->GetHandle(), nullptr);
  gpu::PlatformData platform;
  platform.nativeWindow = m_window->GetHandle();
  gpu::SetPlatformData(platform);
  SetupScreenInfo(kWidth, kHeight, 1);
}

void GlWindowTest::TearDown() {
  ShutdownRenderDevice();
  m_window.reset();
}

void GlWindowTest::Start(int32_t rendererType) {
  ASSERT_TRUE(InitRenderDevice(kWidth, kHeight, rendererType));
  SetupOrthoView();
  FillRectWithColor(0x000000FF, 0, 0, kWidth, kHeight);
}

void GlWindowTest::ReadFrame() {
  m_pixels.assign(size_t{kWidth} * kHeight * 4, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
}

Rgba GlWindowTest::At(int x, int y) const {
  // OpenGL returns rows bottom-up, so row y from the top is stored row kHeight - 1 - y: y = 0
  // reads row 239.
  const uint8_t* p = &m_pixels[(size_t{kHeight - 1 - static_cast<size_t>(y)} * kWidth + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void GlWindowTest::ExpectColor(int x, int y, Rgba expected, int tolerance) const {
  const Rgba got = At(x, y);
  EXPECT_NEAR(got.r, expected.r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(got.g, expected.g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(got.b, expected.b, tolerance) << "blue at " << x << "," << y;
}
