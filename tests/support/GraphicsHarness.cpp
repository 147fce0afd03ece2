#include "support/GraphicsHarness.h"

#include "graphics/DrawingState.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"

void ResetGraphicsState() {
  ResetGlobalBatchers();
  ResetDrawingState();
  ResetRenderDeviceState();
  ResetScreenMetrics();
  gpu::UseRecordingBackend(true);
  gpu::SetRecordingVendorId(0);
  gpu::SetPlatformData(gpu::PlatformData());
}

void RecordingRenderTest::SetUp() {
  SetupScreenInfo(kScreenWidth, kScreenHeight, 1);
  // Renderer type 1 as the program asks for it: served by OpenGL, so the shaders are real.
  ASSERT_TRUE(InitRenderDevice(kScreenWidth, kScreenHeight, 1));
  ASSERT_NE(gpu::GetRecording(), nullptr);
  SetupOrthoView();
}

const std::vector<gpu::RecordedDraw>& RecordingRenderTest::Draws() { return gpu::GetRecording()->Draws(); }
