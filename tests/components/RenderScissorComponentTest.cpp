/*
 * Checks that the scissor component clips its entity and that entity's subtree to its on-screen
 * box, and that the clip ends before later siblings. It also checks that boxes reaching off the
 * 640 x 480 screen are clamped, and that batched quads are flushed on the correct side of the
 * clip. SetUp connects an OnRender handler to each of the three entities. Each handler fills a 5 x
 * 5 square at the parent offset it receives plus the entity's pos2d, so each entity records one
 * draw, and ScissorOf reads that draw's scissor.
 */
#include <gtest/gtest.h>

#include <array>

#include "components/RenderScissorComponent.h"
#include "core/Alignment.h"
#include "core/ConnectionTracker.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderBatcher.h"
#include "graphics/Surface.h"
#include "support/GuiTest.h"

namespace {

using Scissor = std::array<uint16_t, 4>;

// root { panel at (10, 10) { clipped { inner }, after } }; each entity fills a 5 x 5 square at its
// corner, and "clipped" has the scissor.
class RenderScissorComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(10, 10));
    clipped = AddEntity(panel, "clipped");
    inner = AddEntity(clipped, "inner");
    after = AddEntity(panel, "after");
    for (Entity* entity : {clipped, inner, after}) {
      handlers.Connect(*entity->GetFunction("OnRender"), [entity](VariantList* list) {
        const Vec2 corner = (*list)[0].GetVec2() + entity->GetVar("pos2d")->GetVec2();
        FillRectWithColor(0xFFFFFFFF, corner.x, corner.y, 5, 5);
      });
    }
    clipped->AddComponent(new RenderScissorComponent());
  }

  void PlaceClipped(const Vec2& position, const Vec2& size) {
    clipped->GetVar("pos2d")->SetVec2(position);
    clipped->GetVar("size2d")->SetVec2(size);
  }

  // The scissor of the entity's one draw; all 0xFFFF when it has none.
  Scissor ScissorOf(const Entity* entity) const {
    const std::vector<gpu::RecordedDraw> drawn = draws.Of(entity);
    EXPECT_EQ(drawn.size(), 1u) << entity->GetName();
    // A missing draw or one without a scissor yields all 0xFFFF, which no expected clip here uses,
    // so an unclipped entity compares against that value.
    return drawn.empty() || !drawn[0].hasScissor ? Scissor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF} : drawn[0].scissor;
  }

  Entity* panel = nullptr;
  Entity* clipped = nullptr;
  Entity* inner = nullptr;
  Entity* after = nullptr;
  ConnectionTracker handlers;
};

TEST_F(RenderScissorComponentTest, TheEntityAndItsSubtreeAreClippedToItsBoxWhateverItsAlignment) {
  PlaceClipped(Vec2(50, 60), Vec2(100, 80));
  clipped->GetVar("alignment")->SetUInt32(ALIGNMENT_CENTER);
  RenderFrame();
  // The scissor holds x, y, width and height. (50, 60) plus the panel's (10, 10) gives (60, 70),
  // so the centre alignment doesn't shift the clip.
  const Scissor box{60, 70, 100, 80};
  EXPECT_EQ(ScissorOf(clipped), box);
  EXPECT_EQ(ScissorOf(inner), box);
  EXPECT_EQ(ScissorOf(after), (Scissor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})) << "the clip ends with the subtree";
}

TEST_F(RenderScissorComponentTest, ABoxReachingOffTheScreenIsCutToItAndOneWhollyOffClipsEverything) {
  // The panel adds (10, 10); the screen is 640 x 480.
  const struct {
    Vec2 position;
    Scissor scissor;
  } cases[] = {
      {Vec2(-40, -30), Scissor{0, 0, 70, 60}},    {Vec2(590, 430), Scissor{600, 440, 40, 40}},
      {Vec2(-200, 10), Scissor{0, 20, 0, 80}},    {Vec2(700, 10), Scissor{640, 20, 0, 80}},
      {Vec2(10, -70000), Scissor{20, 0, 100, 0}},
  };
  // Worked case: (590, 430) plus (10, 10) starts at (600, 440) and would end at (700, 520), so
  // width and height are cut to 40. At y -70000 the box ends far above 0, giving height 0 at y 0,
  // a value the uint16 fields could not hold unclamped.
  for (const auto& c : cases) {
    PlaceClipped(c.position, Vec2(100, 80));
    RenderFrame();
    EXPECT_EQ(ScissorOf(clipped), c.scissor) << c.position.x << "," << c.position.y;
  }
}

TEST_F(RenderScissorComponentTest, BatchedQuadsAreDrawnOnTheirSideOfTheClip) {
  Surface texture;
  ASSERT_TRUE(texture.CreateBlank(8, 8));
  for (Entity* entity : {panel, inner}) {
    // Both handlers queue a textured quad in the global batcher instead of drawing at once, so
    // where each is flushed depends on the clip's start and end.
    handlers.Connect(*entity->GetFunction("OnRender"), [&texture](VariantList*) {
      GetGlobalBatcher().AddTexturedQuad(&texture, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), 0xFFFFFFFF);
    });
  }
  PlaceClipped(Vec2(0, 0), Vec2(100, 80));
  RenderFrame();
  std::vector<bool> clippedBatches;
  for (const gpu::RecordedDraw& draw : draws.All()) {
    // Draws of six vertices are taken as the batched quads, and for each the test records whether
    // it carried a scissor.
    if (draw.vertexCount == 6) {
      clippedBatches.push_back(draw.hasScissor);
    }
  }
  // The panel's quad is flushed before the clip begins, the inner entity's before it ends.
  EXPECT_EQ(clippedBatches, (std::vector<bool>{false, true}));
}

}  // namespace
