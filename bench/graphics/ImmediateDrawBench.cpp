/*
 * Times a frame of 100,000 filled 8-by-8 rectangles drawn through the render device on the
 * recording backend, counting rectangles per second. The benchmark is skipped when the device or
 * its colour-fill shader does not start. Each pass ends with gpu::Frame, and the device and
 * application shut down after the loop.
 */
#include <benchmark/benchmark.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/gpu/RecordingBackend.h"

namespace {

// One frame of 100,000 filled rectangles through the render device on the recording backend;
// the rate is per rectangle.
void BM_FillRectangles(benchmark::State& state) {
  constexpr int kRectangles = 100000;
  gpu::UseRecordingBackend(true);
  SetupScreenInfo(1024, 768, 1);
  if (!InitRenderDevice(1024, 768, 1) || !GetShaderProgram(ShaderProgram::ColorFill).IsValid()) {
    state.SkipWithError("no render device (are the shader files beside the program?)");
    return;
  }
  SetupOrthoView();
  for (auto _ : state) {
    for (int i = 0; i < kRectangles; ++i) {
      // x runs 0 to 999 and repeats, and y is half of x, so every rectangle lies inside the 1024
      // by 768 view.
      const float x = static_cast<float>(i % 1000);
      FillRectWithColor(0x336699FF, x, x * 0.5f, 8, 8);
    }
    benchmark::DoNotOptimize(gpu::GetRecording()->Draws().size());
    gpu::Frame();
  }
  state.SetItemsProcessed(state.iterations() * kRectangles);
  ShutdownRenderDevice();
  GetApp()->Shutdown();
}
BENCHMARK(BM_FillRectangles)->Unit(benchmark::kMillisecond);

}  // namespace
