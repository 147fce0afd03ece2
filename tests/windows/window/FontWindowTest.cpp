// Text in the baked fixture font drawn through the OpenGL backend into a real window and read
// back.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "GlWindowTest.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "support/FontFixture.h"
#include "support/TestApp.h"

namespace {

class GlFont : public GlWindowTest {};

// Half-open: left and top are inside, right and bottom are not.
struct Box {
  int left, top, right, bottom;

  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The screen rectangles of the batcher's quads (glyphs drawn at whole pixels).
std::vector<Box> BoxesOf(const RenderBatcher& batcher) {
  std::vector<Box> boxes;
  const RenderBatcher::VertexList& v = batcher.GetVertices();
  // Six vertices, two triangles, per glyph; vertex 0 is taken as the top left and vertex 2 as the
  // bottom right, and a trailing partial group is ignored.
  for (size_t i = 0; i + 6 <= v.size(); i += 6) {
    boxes.push_back({static_cast<int>(v[i].x), static_cast<int>(v[i].y), static_cast<int>(v[i + 2].x),
                     static_cast<int>(v[i + 2].y)});
  }
  return boxes;
}

}  // namespace

TEST_F(GlFont, ALineOfTextLightsPixelsInsideItsGlyphBoxesOnly) {
  InitTestApp();
  Start(1);
  MVFont font;
  ASSERT_TRUE(font.LoadFromFile(kBakedFixtureFont));
  RenderBatcher batcher;
  // Six white glyphs, then seven red ones.
  font.DrawText(20, 30, "Hello, `1Corvel!", 1, 0xFFFFFFFF, nullptr, &batcher);
  const std::vector<Box> boxes = BoxesOf(batcher);
  ASSERT_EQ(boxes.size(), 13u);
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  ReadFrame();

  std::vector<int> litPerBox(boxes.size(), 0);
  int litOutside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba pixel = At(x, y);
      // Black is the cleared background; any other value counts as lit, even a faint edge pixel.
      if (pixel.r == 0 && pixel.g == 0 && pixel.b == 0) {
        continue;
      }
      bool inside = false;
      for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].Contains(x, y)) {
          inside = true;
          ++litPerBox[i];
          // Boxes come in drawing order, so indices 6 and up are the glyphs after the colour
          // change.
          const bool red = i >= 6;
          if (red) {
            EXPECT_EQ(pixel.g, 0) << "a red glyph at " << x << "," << y;
          } else {
            EXPECT_EQ(pixel.r, pixel.b) << "a white glyph at " << x << "," << y;
          }
          break;
        }
      }
      if (!inside) {
        ++litOutside;
      }
    }
  }
  EXPECT_EQ(litOutside, 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GT(litPerBox[i], 0) << "glyph " << i;
  }
}
