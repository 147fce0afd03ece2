#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/Surface.h"

namespace {

constexpr int kQuads = 100000;
constexpr size_t kVertexBytes = size_t{kQuads} * 6 * sizeof(RenderBatcher::Vertex);

// One frame of 100,000 quads of one texture added to a batcher and submitted (one draw, clear)
// through the render device on the recording backend; the rate is per vertex byte. The
// batcher writes into the layer's transient storage, which the OpenGL backend maps from the
// GPU: what is measured is everything the CPU does for the frame's vertices.
void BM_BatchAndSubmitQuads(benchmark::State& state) {
  gpu::UseRecordingBackend(true);
  SetupScreenInfo(1024, 768, 1);
  if (!InitRenderDevice(1024, 768, 1) || !GetShaderProgram(ShaderProgram::VertexColoredTexture).IsValid()) {
    state.SkipWithError("no render device (are the shader files beside the program?)");
    return;
  }
  SetupOrthoView();
  {
    Surface surface;
    surface.CreateBlank(64, 64);
    RenderBatcher batcher;
    const auto frame = [&] {
      for (int row = 0; row < kQuads / 1000; ++row) {
        const float y = static_cast<float>(row * 7);
        for (int column = 0; column < 1000; ++column) {
          const float x = static_cast<float>(column);
          batcher.AddTexturedQuad(&surface, Rect(x, y, x + 8, y + 8), Rect(0, 0, 8, 8), 0x336699FF);
        }
      }
      batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
      gpu::Frame();
    };
    // Frames use the layer's storage in turn; once each has been written, the steady state is
    // measured.
    frame();
    frame();
    for (auto _ : state) {
      frame();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVertexBytes));
  ShutdownRenderDevice();
  GetApp()->Shutdown();
}
BENCHMARK(BM_BatchAndSubmitQuads)->Unit(benchmark::kMillisecond);

// The yardstick: one plain copy of the same number of vertex bytes.
void BM_MemcpyQuadVertexBytes(benchmark::State& state) {
  std::vector<uint8_t> source(kVertexBytes, 0x5A);
  std::vector<uint8_t> target(kVertexBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kVertexBytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kVertexBytes));
}
BENCHMARK(BM_MemcpyQuadVertexBytes)->Unit(benchmark::kMillisecond);

}  // namespace
