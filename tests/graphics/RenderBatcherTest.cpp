/*
 * Checks how RenderBatcher gathers textured quads into a vertex list and batches, and how
 * SubmitBatches turns them into recorded draws. Each quad adds six vertices, making two triangles,
 * and a run of quads on one surface shares a batch. Submission takes a mode: upload only, draw
 * only, clear vertices, or draw and clear together. The tests follow the batches and the vertex
 * list through each mode. The Batching fixture gives every test a recording renderer, a test
 * application and two blank 64 x 64 surfaces.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/Surface.h"
#include "support/GraphicsHarness.h"
#include "support/TestApp.h"

namespace {

class Batching : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
    ASSERT_TRUE(a.CreateBlank(64, 64));
    ASSERT_TRUE(b.CreateBlank(64, 64));
  }

  // A quad of the whole 64 x 64 texture at (x, y).
  static void AddQuad(RenderBatcher& batcher, Surface& surface, float x, float y = 0,
                      PackedColor color = 0xFFFFFFFF) {
    // The destination is 32 x 32, so quads added at x and x + 40 do not overlap.
    batcher.AddTexturedQuad(&surface, Rect(x, y, x + 32, y + 32), Rect(0, 0, 64, 64), color);
  }

  // Lists the vertex count of each batch in order, six per quad.
  static std::vector<int32_t> Counts(const RenderBatcher& batcher) {
    std::vector<int32_t> counts;
    for (const RenderBatcher::Batch& batch : batcher.GetBatches()) {
      counts.push_back(batch.vertexCount);
    }
    return counts;
  }

  Surface a;
  Surface b;
};

}  // namespace

TEST_F(Batching, ConsecutiveQuadsOfOneSurfaceShareADrawCall) {
  RenderBatcher batcher;
  AddQuad(batcher, a, 0);
  AddQuad(batcher, a, 40);
  AddQuad(batcher, b, 80);
  AddQuad(batcher, a, 120);
  // Only neighbouring quads of one surface merge. The two quads on a give 12, then b and the
  // return to a each start a batch of 6.
  EXPECT_EQ(Counts(batcher), (std::vector<int32_t>{12, 6, 6}));
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  ASSERT_EQ(Draws().size(), 3u);
  const struct {
    const Surface* surface;
    uint32_t vertexCount;
    float firstX;
  } expected[] = {{&a, 12, 0}, {&b, 6, 80}, {&a, 6, 120}};
  for (size_t i = 0; i < 3; ++i) {
    const gpu::RecordedDraw& draw = Draws()[i];
    EXPECT_EQ(draw.program, GetShaderProgram(ShaderProgram::VertexColoredTexture)) << i;
    EXPECT_EQ(draw.textures.at(0).texture, expected[i].surface->GetTexture()) << i;
    EXPECT_EQ(draw.vertexCount, expected[i].vertexCount) << i;
    EXPECT_EQ(draw.Position(0).x, expected[i].firstX) << i;
    // This is the state under kBatchState; AGivenStateReplacesTheSurfacesBlendState shows what
    // happens when a value is passed in.
    EXPECT_EQ(draw.state, 0x400000000Fu | 0x6565000u) << i;
    const gpu::RecordedUniform* hsl = draw.FindUniform("u_hsl");
    ASSERT_NE(hsl, nullptr);
    EXPECT_EQ(hsl->value[0], 1) << "identity";
  }
  // Drawing and clearing empties both the batches and the vertex list, so the second submit below
  // finds nothing.
  EXPECT_TRUE(batcher.GetBatches().empty());
  EXPECT_TRUE(batcher.GetVertices().empty());

  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  EXPECT_EQ(Draws().size(), 3u) << "an empty batcher draws nothing";
}

TEST_F(Batching, QuadsOutsideTheViewTransparentOrOfUnloadedSurfacesAreDropped) {
  Surface unloaded;
  const struct {
    const char* what;
    Surface* surface;
    Rect dst;
    PackedColor color;
    bool added;
  } cases[] = {
      {"bottom above the view", &a, Rect(0, -10, 8, -0.5f), 0xFFFFFFFF, false},
      {"transparent", &a, Rect(0, 0, 8, 8), 0xFFFFFF00, false},
      {"top below the view", &a, Rect(0, 480.5f, 8, 490), 0xFFFFFFFF, false},
      {"top on the view's lower edge", &a, Rect(0, 480, 8, 490), 0xFFFFFFFF, true},
      {"bottom on the view's upper edge", &a, Rect(0, -8, 8, 0), 0xFFFFFFFF, true},
      {"not loaded", &unloaded, Rect(0, 0, 8, 8), 0xFFFFFFFF, false},
      {"no surface", nullptr, Rect(0, 0, 8, 8), 0xFFFFFFFF, false},
  };
  // The view runs from 0 down to 480. A quad touching either edge is kept, while one lying 0.5
  // beyond it is dropped. Also dropped are quads whose low colour byte (alpha) is 0, quads on a
  // surface with nothing loaded, and quads with a null surface.
  for (const auto& c : cases) {
    // A new batcher per case keeps one case's vertices out of the next case's count.
    RenderBatcher batcher;
    batcher.AddTexturedQuad(c.surface, c.dst, Rect(0, 0, 8, 8), c.color);
    EXPECT_EQ(batcher.GetVertices().size(), c.added ? 6u : 0u) << c.what;
  }
}

TEST_F(Batching, VerticesCarryCornersSourceAndColourBytes) {
  RenderBatcher batcher;
  batcher.AddTexturedQuad(&a, Rect(10, 20, 30, 40), Rect(0, 0, 32, 32), 0x11223344);
  const struct {
    float x, y, u, v;
  } corners[] = {{10, 20, 0, 1}, {30, 20, 0.5f, 1},    {30, 40, 0.5f, 0.5f},
                 {10, 20, 0, 1}, {30, 40, 0.5f, 0.5f}, {10, 40, 0, 0.5f}};
  // Corners go top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left: two
  // triangles split on one diagonal. The source 0..32 of a 64-wide texture gives u from 0 to 0.5,
  // and v falls from 1 to 0.5 as y grows.
  ASSERT_EQ(batcher.GetVertices().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const RenderBatcher::Vertex& vertex = batcher.GetVertices()[i];
    EXPECT_EQ(vertex.x, corners[i].x) << i;
    EXPECT_EQ(vertex.y, corners[i].y) << i;
    EXPECT_EQ(vertex.z, 0) << i;
    EXPECT_FLOAT_EQ(vertex.u, corners[i].u) << i;
    EXPECT_FLOAT_EQ(vertex.v, corners[i].v) << i;
    // The colour 0x11223344 is stored with its bytes reordered: 0x33, 0x22 and 0x11, with the low
    // byte 0x44 last.
    EXPECT_EQ(vertex.color[0], 0x33) << i;
    EXPECT_EQ(vertex.color[1], 0x22) << i;
    EXPECT_EQ(vertex.color[2], 0x11) << i;
    EXPECT_EQ(vertex.color[3], 0x44) << i;
  }
}

TEST_F(Batching, APremultipliedSurfaceGetsPremultipliedColours) {
  a.SetBlendMode(BLEND_PREMULTIPLIED);
  RenderBatcher batcher;
  AddQuad(batcher, a, 0, 0, 0xFF808080);  // channels (128, 128, 255), alpha 128
  const RenderBatcher::Vertex& vertex = batcher.GetVertices().at(0);
  // Each channel is multiplied by alpha / 255, so 128 * 128 / 255 gives 64 and 255 * 128 / 255
  // gives 128; alpha itself stays 128.
  EXPECT_EQ(vertex.color[0], 64);
  EXPECT_EQ(vertex.color[1], 64);
  EXPECT_EQ(vertex.color[2], 128);
  EXPECT_EQ(vertex.color[3], 128);
}

TEST_F(Batching, PixelSnappingRoundsTheEdgesUp) {
  SetPixelSnapping(true);
  RenderBatcher batcher;
  // Each edge is rounded up: 0.2 to 1, 1.5 to 2 and 10.01 to 11, while 11 stays 11. Vertex 0 is
  // the top-left corner and vertex 2 the bottom-right.
  batcher.AddTexturedQuad(&a, Rect(0.2f, 1.5f, 10.01f, 11), Rect(0, 0, 8, 8), 0xFFFFFFFF);
  EXPECT_EQ(batcher.GetVertices().at(0).x, 1);
  EXPECT_EQ(batcher.GetVertices().at(0).y, 2);
  EXPECT_EQ(batcher.GetVertices().at(2).x, 11);
  EXPECT_EQ(batcher.GetVertices().at(2).y, 11);
}

TEST_F(Batching, AGivenStateReplacesTheSurfacesBlendState) {
  RenderBatcher batcher;
  AddQuad(batcher, a, 0);
  // Under kBatchState the first test drew with 0x6565000 beside the fixed 0x400000000F; a value
  // passed here takes the place of 0x6565000.
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, 0x2525000);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].state, 0x400000000Fu | 0x2525000u);
}

TEST_F(Batching, UploadDrawAndClearCanBeSplit) {
  RenderBatcher batcher;
  AddQuad(batcher, a, 0);
  batcher.SubmitBatches(RenderBatcher::SUBMIT_UPLOAD_ONLY, RenderBatcher::kBatchState);
  EXPECT_TRUE(Draws().empty());
  // Uploading alone records no draw and keeps the batches for a later draw.
  EXPECT_EQ(batcher.GetBatches().size(), 1u);
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_ONLY, RenderBatcher::kBatchState);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_TRUE(batcher.GetBatches().empty());
  EXPECT_EQ(batcher.GetVertices().size(), 6u) << "drawing alone keeps the vertices";
  batcher.SubmitBatches(RenderBatcher::SUBMIT_CLEAR_VERTICES, RenderBatcher::kBatchState);
  EXPECT_TRUE(batcher.GetVertices().empty());

  // Clearing keeps the batches; a flush then finds no vertices and drops them undrawn.
  AddQuad(batcher, a, 0);
  // The new quad's vertices are cleared, but its batch of 6 stays behind.
  batcher.SubmitBatches(RenderBatcher::SUBMIT_CLEAR_VERTICES, RenderBatcher::kBatchState);
  EXPECT_EQ(batcher.GetBatches().size(), 1u);
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  EXPECT_TRUE(batcher.GetBatches().empty());
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(Batching, DrawsReadNoVerticesBeyondTheBatcher) {
  const struct {
    const char* what;
    bool split;  // upload, then clear and add before the draw
  } cases[] = {{"drawn at once", false}, {"drawn from the upload", true}};
  for (const auto& c : cases) {
    // Starts a new recorded frame, so each case counts only its own draws.
    gpu::Frame();
    RenderBatcher batcher;
    // Cleared vertices leave their batch behind: batches of 12 and 6 over 6 vertices.
    AddQuad(batcher, a, 0);
    AddQuad(batcher, a, 10);
    // The two quads on a leave a batch of 12 behind while the vertex list is emptied.
    batcher.SubmitBatches(RenderBatcher::SUBMIT_CLEAR_VERTICES, RenderBatcher::kBatchState);
    AddQuad(batcher, b, 40);
    if (c.split) {
      batcher.SubmitBatches(RenderBatcher::SUBMIT_UPLOAD_ONLY, RenderBatcher::kBatchState);
      // After the upload, the vertex list is cleared and refilled with a quad at 120. The draw
      // must not pick it up, since it draws from what was uploaded.
      batcher.SubmitBatches(RenderBatcher::SUBMIT_CLEAR_VERTICES, RenderBatcher::kBatchState);
      AddQuad(batcher, a, 120);
      batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_ONLY, RenderBatcher::kBatchState);
    } else {
      batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
    }
    // The first batch is cut to the 6 vertices there are; the later ones start past them.
    ASSERT_EQ(Draws().size(), 1u) << c.what;
    EXPECT_EQ(Draws()[0].vertexCount, 6u) << c.what;
    // The one draw shows b's quad at x 40, which was the only vertex data present when it was
    // uploaded or drawn.
    EXPECT_EQ(Draws()[0].Position(0).x, 40) << c.what;
    EXPECT_TRUE(batcher.GetBatches().empty()) << c.what;
  }
}

TEST_F(Batching, EachGlobalBatcherDrawsItsOwnUploadedVertices) {
  // The global batcher uploads first, then the world batcher uploads and draws. The global
  // batcher's later draw-only call must still find its own quad at 100.
  AddQuad(GetGlobalBatcher(), a, 100);
  GetGlobalBatcher().SubmitBatches(RenderBatcher::SUBMIT_UPLOAD_ONLY, RenderBatcher::kBatchState);
  AddQuad(GetWorldBatcher(), b, 300);
  GetWorldBatcher().SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  GetGlobalBatcher().SubmitBatches(RenderBatcher::SUBMIT_DRAW_ONLY, RenderBatcher::kBatchState);
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].Position(0).x, 300);
  EXPECT_EQ(Draws()[1].Position(0).x, 100)
      << "the world batcher's flush left the global one's vertices alone";
}

TEST_F(Batching, WeldModeSnapsNewCornersOntoNearbyEarlierVertices) {
  SetTestWorldWeldScale(0.5f);  // welds within 8 pixels
  RenderBatcher batcher;
  batcher.SetWeldMode(true);
  // The first quad's corners are (0, 0), (32, 0), (32, 32) and (0, 32).
  batcher.AddTexturedQuad(&a, Rect(0, 0, 32, 32), Rect(0, 0, 64, 64), 0xFFFFFFFF);
  // The second quad's corners (32.5, 0.25) and (32.5, 32) lie within 8 pixels of the first quad's
  // (32, 0) and (32, 32) and snap onto them. Its corners (64, 0.25) and (64, 32) have no earlier
  // vertex that close, so they stay.
  batcher.AddTexturedQuad(&a, Rect(32.5f, 0.25f, 64, 32), Rect(0, 0, 64, 64), 0xFFFFFFFF);
  const RenderBatcher::VertexList& v = batcher.GetVertices();
  ASSERT_EQ(v.size(), 12u);
  const struct {
    size_t index;
    float x, y;
  } second[] = {{6, 32, 0}, {7, 64, 0.25f}, {8, 64, 32}, {9, 32, 0}, {10, 64, 32}, {11, 32, 32}};
  for (const auto& corner : second) {
    EXPECT_EQ(v[corner.index].x, corner.x) << corner.index;
    EXPECT_EQ(v[corner.index].y, corner.y) << corner.index;
  }
  EXPECT_FLOAT_EQ(v[6].u, 0) << "texture coordinates stay";

  // Another surface's quad starts no batch of its own in weld mode.
  batcher.AddTexturedQuad(&b, Rect(100, 0, 132, 32), Rect(0, 0, 64, 64), 0xFFFFFFFF);
  // The batch count stays at 12 while the vertex list, read through the reference v, grows to 18.
  EXPECT_EQ(Counts(batcher), (std::vector<int32_t>{12}));
  EXPECT_EQ(v.size(), 18u);
}
