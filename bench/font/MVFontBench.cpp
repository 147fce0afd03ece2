#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"

namespace {

constexpr size_t kCharacters = 1000;

// 1,000 characters of English with colour codes, in lines of about 70 that all lie inside the
// view.
std::string Paragraph() {
  const std::string sentence = "The quick brown fox jumps over the lazy dog, `1then `2rests`` a while. ";
  std::string text;
  while (text.size() < kCharacters) {
    text += sentence;
    text.back() = '\n';
  }
  text.resize(kCharacters);
  return text;
}

// Starts the render device on the recording backend and loads the sample program's text font;
// false, with the benchmark skipped, when either is missing.
bool Start(benchmark::State& state, MVFont& font) {
  gpu::UseRecordingBackend(true);
  SetupScreenInfo(1024, 768, 1);
  if (!InitRenderDevice(1024, 768, 1)) {
    state.SkipWithError("no render device (are the shader files beside the program?)");
    return false;
  }
  SetupOrthoView();
  if (!font.LoadFromFile("interface/font_normal.mvfont")) {
    state.SkipWithError("no font (is interface/font_normal.mvfont beside the program?)");
    return false;
  }
  return true;
}

void Stop() {
  ShutdownRenderDevice();
  GetApp()->Shutdown();
}

// Glyphs drawn per second: the paragraph drawn through a batcher and submitted (upload, one
// draw, clear) on the recording backend, frame after frame.
void BM_DrawParagraph(benchmark::State& state) {
  size_t glyphs = 0;
  {
    MVFont font;
    if (!Start(state, font)) {
      return;
    }
    const std::string paragraph = Paragraph();
    RenderBatcher batcher;
    const auto frame = [&] {
      font.DrawText(0, 0, paragraph, 1, 0xFFFFFFFF, nullptr, &batcher);
      glyphs = batcher.GetVertices().size() / 6;
      batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
      gpu::Frame();
    };
    frame();  // the batcher keeps its storage from frame to frame: the steady state is measured
    for (auto _ : state) {
      frame();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * glyphs));
  state.counters["glyphs_per_draw"] = static_cast<double>(glyphs);
  Stop();
}
BENCHMARK(BM_DrawParagraph)->Unit(benchmark::kMicrosecond);

// The yardstick: one plain copy of the vertex bytes that drawing the paragraph produces; the
// rate is per glyph whose vertices are copied.
void BM_MemcpyParagraphVertexBytes(benchmark::State& state) {
  std::vector<uint8_t> source;
  {
    MVFont font;
    if (!Start(state, font)) {
      return;
    }
    RenderBatcher batcher;
    font.DrawText(0, 0, Paragraph(), 1, 0xFFFFFFFF, nullptr, &batcher);
    const auto* bytes = reinterpret_cast<const uint8_t*>(batcher.GetVertices().data());
    source.assign(bytes, bytes + batcher.GetVertices().size() * sizeof(RenderBatcher::Vertex));
  }
  Stop();
  std::vector<uint8_t> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  const size_t glyphs = source.size() / (6 * sizeof(RenderBatcher::Vertex));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * glyphs));
}
BENCHMARK(BM_MemcpyParagraphVertexBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
