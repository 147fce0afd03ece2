#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FontWriter.h"
#include "core/Alignment.h"
#include "font/MVFont.h"
#include "graphics/DrawingState.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/Surface.h"
#include "support/FixtureFile.h"
#include "support/FontFixture.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace {

constexpr PackedColor kWhite = 0xFFFFFFFF;
constexpr PackedColor kFirstCode = kBoxFontFirstColor | 0xFF;
constexpr PackedColor kRed = 0xFF0000FF;
constexpr PackedColor kGreen = 0x00FF00FF;

// A drawn glyph: its screen rectangle and its vertex colour (premultiplied, as the glyph
// texture blends).
struct Quad {
  float left, top, right, bottom;
  PackedColor color;
};

std::vector<Quad> QuadsOf(const RenderBatcher& batcher) {
  std::vector<Quad> quads;
  const RenderBatcher::VertexList& v = batcher.GetVertices();
  for (size_t i = 0; i + 6 <= v.size(); i += 6) {
    const uint8_t* c = v[i].color;
    const PackedColor color = static_cast<PackedColor>(c[2]) << 24 | static_cast<PackedColor>(c[1]) << 16 |
                              static_cast<PackedColor>(c[0]) << 8 | c[3];
    quads.push_back({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y, color});
  }
  return quads;
}

std::vector<float> LeftsOf(const RenderBatcher& batcher) {
  std::vector<float> lefts;
  for (const Quad& quad : QuadsOf(batcher)) {
    lefts.push_back(quad.left);
  }
  return lefts;
}

std::vector<PackedColor> ColorsOf(const RenderBatcher& batcher) {
  std::vector<PackedColor> colors;
  for (const Quad& quad : QuadsOf(batcher)) {
    colors.push_back(quad.color);
  }
  return colors;
}

class FontTest : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
  }

  // Writes the font file under the save folder and loads it from there (no base path).
  void Load(const FontFileContents& contents) { ASSERT_TRUE(LoadInto(font, contents)); }
  bool LoadInto(MVFont& target, const FontFileContents& contents) {
    file.reset();  // before the new file replaces it
    file = std::make_unique<FixtureFile>(FixturePath("font.mvfont"), WriteMvfont(contents));
    return target.LoadFromFile(file->Path(), false);
  }
  // Draws the UTF-8 text at (0, 0) into a fresh batcher.
  void Draw(const std::string& text, PackedColor color = kWhite, float scale = 1) {
    batcher = RenderBatcher();
    font.DrawText(0, 0, text, scale, color, nullptr, &batcher);
  }

  std::unique_ptr<FixtureFile> file;
  MVFont font;
  RenderBatcher batcher;
};

}  // namespace

TEST_F(FontTest, MarkupPicksTheColoursOfItsCodes) {
  Load(BoxFont());
  const struct {
    const char* text;
    PackedColor color;
    std::vector<PackedColor> quads;
  } cases[] = {
      {"a`1b``c", kWhite, {kFirstCode, kRed, kFirstCode}},
      {"`2a`1b``c", kWhite, {kGreen, kRed, kGreen}},
      {"``a", kWhite, {kFirstCode}},                          // the only colour is never popped
      {"a`", kWhite, {kFirstCode}},                           // a backquote that ends the text is dropped
      {"`xa", kWhite, {kFirstCode, kFirstCode, kFirstCode}},  // no code: both characters drawn
      {"a`1b", 0x336699FF, {0x336699FF, kRed}},               // a colour of its own starts the stack
      {"`1a\xC4\x80", kWhite, {kRed, kWhite}},                // U+0100 keeps its glyph's colours
      {"`1a", 0xFFFFFF80, {PremultiplyColor(0xFF000080)}},    // the draw's alpha joins the code's colour
  };
  for (const auto& c : cases) {
    Draw(c.text, c.color);
    EXPECT_EQ(ColorsOf(batcher), c.quads) << c.text;
  }

  batcher = RenderBatcher();
  font.DrawByteText(0, 0, "a`1b", 1, 0x336699FF, nullptr, &batcher);
  EXPECT_EQ(ColorsOf(batcher), (std::vector<PackedColor>{0x336699FF, 0x336699FF}))
      << "byte text consumes the markup and draws in its own colour";
  batcher = RenderBatcher();
  font.DrawTextInColor(0, 0, "a`1\xC3\xA9", 1, 0x336699FF, nullptr, &batcher);
  EXPECT_EQ(ColorsOf(batcher), (std::vector<PackedColor>{0x336699FF, 0x336699FF}))
      << "UTF-8 in one colour: one glyph for the two-byte letter";

  MVFontColorStack stack;
  font.ApplyColorMarkup("`1a`2b``", kWhite, stack);
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack.front().code, '1');
  batcher = RenderBatcher();
  font.DrawText(0, 0, "c", 1, kWhite, &stack, &batcher);
  EXPECT_EQ(ColorsOf(batcher), std::vector<PackedColor>{kRed}) << "a carried stack keeps its colour";
}

TEST_F(FontTest, AColourEntrysAlphaByteDoesNotLeakIntoTheColour) {
  FontFileContents contents = BoxFont();
  contents.colors[1].color = 0xFF0000FF;
  Load(contents);
  Draw("`1a");
  EXPECT_EQ(ColorsOf(batcher), std::vector<PackedColor>{kRed});
}

TEST_F(FontTest, KerningWaitsUntilTwoGlyphsHaveBeenDrawn) {
  // (A, V) kerns by -2 and (V, A) by -1; every glyph advances 5.
  const struct {
    bool spaceGlyph;
    const char* text;
    std::vector<float> lefts;
  } cases[] = {
      {true, "AV", {0, 5}},
      {true, "xAV", {0, 5, 8}},
      {true, "xA\xC8\x80V", {0, 5, 10}},  // U+0200 lies past the font's end: skipped, the gate closes
      {true, "xA\nVA", {0, 5, 0, 4}},     // after a newline the second glyph kerns again
      {false, "xA VA", {0, 5, 17, 21}},   // a space without a glyph advances 7 and closes the gate
  };
  for (const auto& c : cases) {
    Load(c.spaceGlyph ? BoxFont() : BoxFontWithoutSpace());
    Draw(c.text);
    EXPECT_EQ(LeftsOf(batcher), c.lefts) << c.text;
  }
  EXPECT_EQ(font.GetKerning('A', 'V'), -2);
  EXPECT_EQ(font.GetKerning('V', 'V'), 0);
}

TEST_F(FontTest, ScaleMultipliesTheGlyphOffsetsAndTheExtraOffset) {
  FontFileContents contents = BoxFont();
  GlyphOf(contents, 'a').xOffset = 1;
  GlyphOf(contents, 'a').yOffset = 3;
  Load(contents);
  font.SetExtraYOffset(0.5f);
  batcher = RenderBatcher();
  font.DrawText(10, 20, "aa", 2, kWhite, nullptr, &batcher);
  const std::vector<Quad> quads = QuadsOf(batcher);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ((std::vector<float>{quads[0].left, quads[0].top, quads[0].right, quads[0].bottom}),
            (std::vector<float>{12, 27, 20, 39}));
  EXPECT_EQ(quads[1].left, 22) << "the pen moves by twice the advance";
  // The glyph of 'a' (index 65) is cut from the cell at (8, 32) of the 128 x 128 texture.
  EXPECT_FLOAT_EQ(batcher.GetVertices()[0].u, 8.0f / 128);
  EXPECT_FLOAT_EQ(batcher.GetVertices()[0].v, 1 - 32.0f / 128);

  Draw("a\na");
  ASSERT_EQ(QuadsOf(batcher).size(), 2u);
  EXPECT_EQ(QuadsOf(batcher)[0].top, 3.5f);
  EXPECT_EQ(QuadsOf(batcher)[1].top, 13.5f) << "a newline moves down one line height";
}

TEST_F(FontTest, CodesOutsideTheFontAreNeitherDrawnNorMeasured) {
  // The baked fixture holds the codes 33 to 126 only.
  ASSERT_TRUE(font.LoadFromFile(kBakedFixtureFont));
  const std::string bytes =
      "a\x7F\x80\xFF"
      "b";
  batcher = RenderBatcher();
  font.DrawByteText(0, 0, bytes, 1, kWhite, nullptr, &batcher);
  EXPECT_EQ(QuadsOf(batcher).size(), 2u);
  Draw(
      "a\xC3\xA9\xEF\xBF\xBD"
      "b");  // U+00E9, U+FFFD
  EXPECT_EQ(QuadsOf(batcher).size(), 2u);
  EXPECT_EQ(font.MeasureTextSize("a\xC3\xA9\xEF\xBF\xBD"
                                 "b",
                                 1)
                .x,
            font.MeasureTextSize("ab", 1).x);
  EXPECT_EQ(font.CountCharsWithinWidth(1000, bytes, 1), bytes.size());
}

TEST_F(FontTest, MeasuringWalksTheTextAsTheDrawDoes) {
  Load(BoxFont());
  const struct {
    const char* text;
    float scale;
    Rect bounds;
  } cases[] = {
      {"ab", 1, Rect(0, 0, 10, 8)},        // advances; the box's bottom at y offset 2 + height 6
      {"ab\nabc", 1, Rect(0, 0, 15, 18)},  // the widest line; one line height lower
      {"ab", 2, Rect(0, 0, 20, 16)},
      {"xAV", 1, Rect(0, 0, 13, 8)},   // kerning
      {"`1a``", 1, Rect(0, 0, 5, 8)},  // codes take no room
      {"", 1, Rect()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(font.MeasureTextBounds(c.text, c.scale), c.bounds) << c.text << " at " << c.scale;
  }
  EXPECT_EQ(font.MeasureTextSize("ab\nabc", 1), Vec2(15, 18));
  EXPECT_EQ(font.GetLineHeight(1.5f), 15);

  MVFont empty;
  LogCapture log;
  EXPECT_EQ(empty.MeasureTextBounds("ab", 1), Rect());
  EXPECT_TRUE(log.Contains("Error: Font not loaded!"));
}

TEST_F(FontTest, CountCharsWithinWidthFindsTheFirstCharacterThatReachesTheWidth) {
  const struct {
    bool spaceGlyph;
    const char* text;
    float width;
    size_t count;
  } cases[] = {
      {true, "abc", 11, 2},
      {true, "abc", 10, 1},
      {true, "abc", 100, 3},
      {true, "", 5, 0},
      {true, "`1abc", 11, 4},  // the code takes no room
      {true, "xAV", 13, 2},    // x, A, then V kerned: 13
      {true,
       "a\x01"
       "b",
       10, 2},                  // a byte below the first code adds nothing
      {false, "a b", 12, 1},    // the space advances 7
      {false, "a bAV", 25, 4},  // 5 + 7 + 5 + 5, then V kerned after A: 25
  };
  for (const auto& c : cases) {
    Load(c.spaceGlyph ? BoxFont() : BoxFontWithoutSpace());
    EXPECT_EQ(font.CountCharsWithinWidth(c.width, c.text, 1), c.count) << c.text << " in " << c.width;
  }
}

TEST_F(FontTest, WrappingBreaksAtSpacesAndTakesAtLeastOneUnitPerLine) {
  Load(BoxFont());  // the space glyph advances 3, every other glyph 5
  const struct {
    const char* text;
    float width;
    std::deque<std::string> lines;
    float widest;
  } cases[] = {
      {"aaa bbb", 25, {"aaa", "bbb"}, 15},  // "aaa b" fits (23), "aaa bb" does not
      {"abc", 1, {"a", "b", "c"}, 5},       // narrower than any glyph
      {"abc", -5, {"a", "b", "c"}, 5},
      {"ab\n\ncd", 100, {"ab", "", "cd"}, 10},
      {"aa `1bb cc", 30, {"aa `1bb", "cc"}, 23},  // the code takes no room
      {"ab`1c", 12, {"ab`1", "c"}, 10},           // a code is never cut from its character
      {"", 100, {}, 0},
  };
  for (const auto& c : cases) {
    std::deque<std::string> lines;
    Vec2 size(99, 99);
    font.MeasureTextAndAddByLinesIntoDeque(c.width, c.text, &lines, 1, size);
    EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(size, Vec2(c.widest, 10.0f * static_cast<float>(c.lines.size())))
        << c.text << " in " << c.width;
  }

  TestApp& app = InitTestApp();
  LogCapture log;
  std::deque<std::string> lines;
  Vec2 size(99, 99);
  font.MeasureTextAndAddByLinesIntoDeque(0, "aaa", &lines, 1, size);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(size, Vec2(0, 0));
  EXPECT_TRUE(log.Contains("MeasureTextAndAddByLinesIntoDeque: Can't word wrap with boundsX being 0!"));
  EXPECT_TRUE(app.GetErrorFlag());
}

TEST_F(FontTest, WrappedTextFillsItsRectangleLineByLine) {
  Load(BoxFont());
  // Two lines: "aa `1bb" (23 wide) and "cc" (10 wide), which the code carried over colours red.
  const std::string text = "aa `1bb cc";
  RectI rect(100, 50, 130, 100);
  EXPECT_EQ(font.DrawWrappedInRect(rect, text, true, true, kWhite, 1, true, 0), Vec2(23, 20));
  EXPECT_EQ(rect, RectI(100, 50, 130, 100)) << "measuring only";
  EXPECT_TRUE(GetGlobalBatcher().GetVertices().empty());

  EXPECT_EQ(font.DrawWrappedInRect(rect, text, true, true, kWhite, 1, false, 0x000000FF), Vec2(23, 20));
  // Centred vertically: the top moves by (100 - 20 - 50) / 2; each line moves down 10.
  EXPECT_EQ(rect.top, 85);
  ASSERT_EQ(Draws().size(), 1u) << "the background box is drawn at once; the lines wait in the batcher";
  // A tenth of a line round the widest line, centred: (100 + 3 - 1, 65) to (127, 85).
  EXPECT_EQ(Draws()[0].Position(0), Vec3(102, 65, 0));
  EXPECT_EQ(Draws()[0].Position(3), Vec3(127, 85, 0));
  const std::vector<Quad> quads = QuadsOf(GetGlobalBatcher());
  ASSERT_EQ(quads.size(), 7u);  // a, a, space, b, b, then c, c
  EXPECT_EQ(quads[0].left, 103);
  EXPECT_EQ(quads[0].top, 67);
  EXPECT_EQ(quads[5].left, 110) << "the second line centred on its own width";
  EXPECT_EQ(quads[5].top, 77);
  EXPECT_EQ(quads[5].color, kRed) << "the lines share one colour stack";

  GetGlobalBatcher() = RenderBatcher();
  RectI left(100, 50, 130, 100);
  font.DrawWrappedInRect(left, text, false, false, kWhite, 1, false, 0x000000FF);
  EXPECT_EQ(Draws()[1].Position(0), Vec3(99, 50, 0));
  EXPECT_EQ(Draws()[1].Position(3), Vec3(124, 70, 0));
  EXPECT_EQ(QuadsOf(GetGlobalBatcher())[5].left, 100);
}

TEST_F(FontTest, DrawTextFlushesTheGlobalBatcherButDrawByteTextLeavesItsQuads) {
  Load(BoxFont());
  font.DrawText(0, 0, "ab");
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].vertexCount, 12u);
  EXPECT_TRUE(GetGlobalBatcher().GetVertices().empty());

  font.DrawByteText(0, 0, "ab");
  EXPECT_EQ(Draws().size(), 1u);
  EXPECT_EQ(GetGlobalBatcher().GetVertices().size(), 12u);
}

TEST_F(FontTest, AlignedTextPutsItsAnchorAtThePoint) {
  Load(BoxFont());
  for (const bool bytes : {false, true}) {
    batcher = RenderBatcher();
    if (bytes) {
      font.DrawByteTextAligned(100, 100, "ab", ALIGNMENT_CENTER, 1, kWhite, nullptr, &batcher);
    } else {
      font.DrawTextAligned(100, 100, "ab", ALIGNMENT_CENTER, 1, kWhite, nullptr, &batcher);
    }
    // "ab" measures 10 x 8: its centre goes to (100, 100).
    ASSERT_FALSE(QuadsOf(batcher).empty());
    EXPECT_EQ(QuadsOf(batcher)[0].left, 95) << bytes;
    EXPECT_EQ(QuadsOf(batcher)[0].top, 98) << bytes;
  }
}

TEST_F(FontTest, TheGlyphTextureComesBackAfterAVideoChange) {
  // Loaded without the base path: a reload that added it would not find the file.
  Load(BoxFont());
  DrawingState& state = GetDrawingState();
  state.unloadSurfaces();
  EXPECT_FALSE(font.IsLoaded());
  state.loadSurfaces();
  EXPECT_TRUE(font.IsLoaded());

  state.unloadSurfaces();
  Draw("ab");
  EXPECT_TRUE(font.IsLoaded()) << "a draw reloads a lost texture first";
  EXPECT_EQ(QuadsOf(batcher).size(), 2u);
}

TEST_F(FontTest, AFailedLoadLeavesTheFontEmpty) {
  FontFileContents badTables = BoxFont();
  badTables.firstCode = 0x7FF0;  // the end code overflows below the first
  FontFileContents badTexture = BoxFont();
  badTexture.texture.resize(120);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;
    bool errorFlag;
  } cases[] = {
      {"not a font", {'P', 'N', 'G', 0, 0, 0, 0, 0}, "doesn't appear to be a valid font file", true},
      {"broken tables", WriteMvfont(badTables), "its end code lies below its first code", false},
      {"broken texture", WriteMvfont(badTexture), "its glyph texture does not load", false},
  };
  for (const auto& c : cases) {
    TestApp& app = InitTestApp();
    app.SetErrorFlag(false);
    Load(BoxFont());
    const FixtureFile bad(FixturePath("bad.mvfont"), c.bytes);
    LogCapture log;
    EXPECT_FALSE(font.LoadFromFile(bad.Path(), false)) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    EXPECT_EQ(app.GetErrorFlag(), c.errorFlag) << c.what;
    EXPECT_FALSE(font.IsLoaded()) << c.what;
    EXPECT_TRUE(font.GetFileName().empty()) << c.what;
    Draw("ab");
    EXPECT_TRUE(QuadsOf(batcher).empty()) << c.what;
  }

  LogCapture log;
  EXPECT_FALSE(font.LoadFromFile("no such font.mvfont"));
  EXPECT_TRUE(log.Contains("Unable to load font no such font.mvfont"));
}

TEST_F(FontTest, TheBakedFixtureFontHasItsKerningAndColourCodes) {
  ASSERT_TRUE(font.LoadFromFile(kBakedFixtureFont));
  EXPECT_GE(font.GetLineHeight(1), 12);
  EXPECT_LT(font.GetKerning('T', 'o'), 0) << "DejaVu Sans kerns T and o";
  Draw("x`1A`2V");
  EXPECT_EQ(ColorsOf(batcher), (std::vector<PackedColor>{kWhite, kRed, kGreen}));
  const Vec2 size = font.MeasureTextSize("Hello", 1);
  EXPECT_GT(size.x, 20);
  EXPECT_LE(size.y, font.GetLineHeight(1));
  // The first code is 33: a space advances by the header's space advance.
  EXPECT_GT(font.MeasureTextSize("a b", 1).x, font.MeasureTextSize("ab", 1).x);
  for (const RenderBatcher::Vertex& vertex : batcher.GetVertices()) {
    EXPECT_TRUE(vertex.u >= 0 && vertex.u <= 1 && vertex.v >= 0 && vertex.v <= 1);
  }
}
