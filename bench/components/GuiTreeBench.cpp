#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/FocusRenderComponent.h"
#include "components/FocusUpdateComponent.h"
#include "components/OverlayRenderComponent.h"
#include "components/RectRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ResourceManager.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"
#include "graphics/gpu/RecordingBackend.h"
#include "support/TestApp.h"

namespace {

constexpr int kItemsPerPanel = 49;
constexpr int kEntitiesPerPanel = 1 + kItemsPerPanel;
// The panels tile the screen in 5 columns and 4 rows; further panels lie over the first ones, so
// that every draw stays inside the view.
constexpr int kPanelPlaces = 20;
constexpr char kImage[] = "interface/checkbox.mvtex";
constexpr char kFont[] = "interface/font_normal.mvfont";

enum ItemKind { ITEM_LABEL, ITEM_RECT, ITEM_IMAGE, ITEM_KIND_COUNT };

// Where item i of panel p lies on the 1024 x 768 screen (every item inside the view).
Vec2 PanelCorner(int panel) {
  const int place = panel % kPanelPlaces;
  return Vec2(static_cast<float>(place % 5) * 200, static_cast<float>(place / 5) * 190);
}
// The benchmark's argument is the number of entities, panels and items together.
int PanelCount(const benchmark::State& state) { return static_cast<int>(state.range(0)) / kEntitiesPerPanel; }
Vec2 ItemOffset(int item) {
  return Vec2(static_cast<float>(item % 7) * 26, static_cast<float>(item / 7) * 26);
}
std::string ItemText(int item) { return "item " + std::to_string(item); }

// The test application on the recording backend with the font in slot 0 and the image cached;
// false, with the benchmark skipped, when something is missing.
bool Start(benchmark::State& state) {
  gpu::UseRecordingBackend(true);
  SetupScreenInfo(1024, 768, 1);
  if (!InitRenderDevice(1024, 768, 1)) {
    state.SkipWithError("no render device (are the shader files beside the program?)");
    return false;
  }
  SetupOrthoView();
  InitTestApp();
  if (!GetApp()->GetFont(0)->LoadFromFile(kFont) ||
      !AppResourceManager()->GetSurfaceResourceAnim(kImage, true)->IsLoaded()) {
    state.SkipWithError("no font or image beside the program");
    return false;
  }
  return true;
}

void Stop() {
  GetApp()->GetEntityRoot()->DeleteAllChildren();
  GetApp()->GetEntityRoot()->RemoveAllComponents();
  ShutdownRenderDevice();
  GetApp()->Shutdown();
}

// Panels (RectRender) of 49 items each: labels (TextRender), boxes (RectRender) and images
// (OverlayRender) in turn.
void BuildTree(Entity* root, int panels) {
  root->AddComponent(new FocusUpdateComponent());
  root->AddComponent(new FocusRenderComponent());
  for (int p = 0; p < panels; ++p) {
    Entity* panel = root->AddEntity(new Entity("panel"));
    panel->GetVar("pos2d")->SetVec2(PanelCorner(p));
    panel->GetVar("size2d")->SetVec2(Vec2(190, 180));
    panel->GetVar("color")->SetUInt32(0x404040FF);
    panel->AddComponent(new RectRenderComponent());
    for (int i = 0; i < kItemsPerPanel; ++i) {
      Entity* item = panel->AddEntity(new Entity("item"));
      item->GetVar("pos2d")->SetVec2(ItemOffset(i));
      switch (i % ITEM_KIND_COUNT) {
        case ITEM_LABEL:
          item->AddComponent(new TextRenderComponent())->GetVar("text")->SetText(ItemText(i));
          break;
        case ITEM_RECT:
          item->GetVar("size2d")->SetVec2(Vec2(20, 20));
          item->GetVar("color")->SetUInt32(0x3080C0FF);
          item->AddComponent(new RectRenderComponent());
          break;
        default: item->AddComponent(new OverlayRenderComponent())->GetVar("fileName")->SetText(kImage); break;
      }
    }
  }
}

// Runs one frame to warm the caches, then the measured frames; each frame's draws are ended by
// the recording backend's frame, and their count is reported with the time per entity.
template <typename DrawFrame>
void MeasureFrames(benchmark::State& state, const DrawFrame& drawFrame) {
  size_t draws = 0;
  const auto frame = [&] {
    drawFrame();
    draws = gpu::GetRecording()->Draws().size();
    gpu::Frame();
  };
  frame();
  for (auto _ : state) {
    frame();
  }
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["ns_per_entity"] =
      benchmark::Counter(static_cast<double>(PanelCount(state) * kEntitiesPerPanel),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Stop();
}

// One frame of the tree: its update and its render through the focus components to the
// recording backend.
void BM_GuiTreeFrame(benchmark::State& state) {
  if (!Start(state)) {
    return;
  }
  BaseApp* app = GetApp();
  BuildTree(app->GetEntityRoot(), PanelCount(state));
  const auto frame = [&] {
    app->UpdateFrame();
    app->RenderFrame();
  };
  MeasureFrames(state, frame);
}
BENCHMARK(BM_GuiTreeFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The yardstick: the same draws made straight, without entities or components.
void BM_SameDrawsStraight(benchmark::State& state) {
  if (!Start(state)) {
    return;
  }
  MVFont& font = *GetApp()->GetFont(0);
  SurfaceAnim& image = *AppResourceManager()->GetSurfaceResourceAnim(kImage, true);
  std::vector<std::string> texts;
  for (int i = 0; i < kItemsPerPanel; ++i) {
    texts.push_back(ItemText(i));
  }
  const int panels = PanelCount(state);
  const auto frame = [&] {
    for (int p = 0; p < panels; ++p) {
      const Vec2 corner = PanelCorner(p);
      FlushGlobalBatcher();
      FillRect(Rect(corner.x, corner.y, corner.x + 190, corner.y + 180), 0x404040FF);
      for (int i = 0; i < kItemsPerPanel; ++i) {
        const Vec2 at = corner + ItemOffset(i);
        switch (i % ITEM_KIND_COUNT) {
          case ITEM_LABEL:
            font.DrawText(at.x, at.y, texts[static_cast<size_t>(i)], 1, 0xFFFFFFFF, nullptr, nullptr);
            break;
          case ITEM_RECT:
            FlushGlobalBatcher();
            FillRect(Rect(at.x, at.y, at.x + 20, at.y + 20), 0x3080C0FF);
            break;
          default: image.DrawFrame(at.x, at.y, 0, 0, 0xFFFFFFFF, 0, Vec2()); break;
        }
      }
    }
    FlushGlobalBatcher();
  };
  MeasureFrames(state, frame);
}
BENCHMARK(BM_SameDrawsStraight)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
