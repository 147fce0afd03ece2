/*
 * Checks the single-run text renderer: how it sizes the entity from the text, font slot and scale;
 * where and in which colour it draws glyphs; its shadow, wave style, culling and rotation; and how
 * it handles bad font slots. GlyphsOf turns each six vertices of a recorded draw into one glyph
 * with its box, repacked colour and texture corner, and LabelGlyphs renders a frame and reads the
 * label's draws through it. The fixture writes two fonts to files and loads them, the box font and
 * a wider copy, and puts the label at (15, 30) on screen through its panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FontWriter.h"
#include "components/RectRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "core/Color.h"
#include "core/Mat4.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/Surface.h"
#include "support/FixtureFile.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

// A drawn glyph: its screen box, vertex colour and the texture corner it was cut from.
struct Glyph {
  Rect box;
  PackedColor color;
  Vec2 source;
};

std::vector<Glyph> GlyphsOf(const std::vector<gpu::RecordedDraw>& drawn) {
  std::vector<Glyph> glyphs;
  for (const gpu::RecordedDraw& draw : drawn) {
    // Each quad takes 6 vertices; a partial group at the end is ignored.
    for (uint32_t first = 0; first + 6 <= draw.vertexCount; first += 6) {
      // Color0's bytes are channel 1, channel 2, channel 3, alpha from the lowest up.
      const uint32_t raw = draw.Color(first);
      // The packed value holds channel 3, channel 2, channel 1 and alpha from the highest byte
      // down, the order the expected colours are written in.
      const PackedColor color =
          (raw >> 16 & 0xFF) << 24 | (raw >> 8 & 0xFF) << 16 | (raw & 0xFF) << 8 | raw >> 24;
      glyphs.push_back({QuadRect(draw, first), color, draw.TexCoord(first)});
    }
  }
  return glyphs;
}

std::vector<float> LeftsOf(const std::vector<Glyph>& glyphs) {
  std::vector<float> lefts;
  for (const Glyph& glyph : glyphs) {
    lefts.push_back(glyph.box.left);
  }
  return lefts;
}

bool IsIdentity(const Mat4& model) {
  const Mat4 identity = Mat4::Identity();
  // Every element is compared exactly, with no tolerance.
  return std::equal(std::begin(model.m), std::end(model.m), std::begin(identity.m));
}

std::vector<Vec2> SourcesOf(const std::vector<Glyph>& glyphs) {
  std::vector<Vec2> sources;
  for (const Glyph& glyph : glyphs) {
    sources.push_back(glyph.source);
  }
  return sources;
}

// The box font (every glyph 4 x 6 at y offset 2, advance 5) in font slot 0 and the same with
// advance 9 in slot 1; root { panel at (10, 10) { label at (5, 20) } }.
class TextRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    FontFileContents wide = BoxFont();
    for (MVFontGlyph& glyph : wide.glyphs) {
      // Only the advance changes, so slot 1 moves the pen 9 pixels a glyph instead of 5, while the
      // glyph boxes stay 4 x 6.
      glyph.advance = 9;
    }
    LoadSlot(0, BoxFont());
    LoadSlot(1, wide);
    panel = AddEntity(root, "panel");
    panel->GetVar("pos2d")->SetVec2(Vec2(10, 10));
    label = AddEntity(panel, "label");
    label->GetVar("pos2d")->SetVec2(Vec2(5, 20));
    text = label->AddComponent(new TextRenderComponent());
  }

  void LoadSlot(int32_t slot, const FontFileContents& contents) {
    // The fixture file lives in fontFiles until the fixture ends, so the font's file outlasts the
    // load.
    fontFiles.push_back(std::make_unique<FixtureFile>(FixturePath("slot" + std::to_string(slot) + ".mvfont"),
                                                      WriteMvfont(contents)));
    ASSERT_TRUE(app.GetFont(slot)->LoadFromFile(fontFiles.back()->Path(), false));
  }

  std::vector<Glyph> LabelGlyphs() {
    RenderFrame();
    return GlyphsOf(draws.Of(label));
  }

  Vec2 LabelSize() { return label->GetVar("size2d")->GetVec2(); }

  std::vector<std::unique_ptr<FixtureFile>> fontFiles;
  Entity* panel = nullptr;
  Entity* label = nullptr;
  EntityComponent* text = nullptr;
};

TEST_F(TextRenderComponentTest, TheSizeFollowsChangesOfTextFontAndScaleOnly) {
  auto* early = new TextRenderComponent();
  early->GetVar("text")->SetText("abc");
  Entity* other = AddEntity(root, "other");
  other->AddComponent(early);
  // A component added with its text already set does not measure it, so the size stays 0 x 0.
  EXPECT_EQ(other->GetVar("size2d")->GetVec2(), Vec2(0, 0)) << "adding does not measure";

  text->GetVar("text")->SetText("ab");
  // Two glyphs advancing 5 each give a width of 10, and the height of 8 matches the glyph's y
  // offset of 2 plus its height of 6.
  EXPECT_EQ(LabelSize(), Vec2(10, 8));
  label->GetVar("scale2d")->SetVec2(Vec2(2, 2));
  // Scale 2 doubles both; font slot 1 then gives 2 glyphs times 9 times 2, which is 36.
  EXPECT_EQ(LabelSize(), Vec2(20, 16));
  text->GetVar("font")->SetUInt32(1);
  EXPECT_EQ(LabelSize(), Vec2(36, 16));
}

TEST_F(TextRenderComponentTest, PlainTextIsDrawnAtTheCornerAndOffsetInTheModulatedColour) {
  text->GetVar("text")->SetText("ab");
  text->GetVar("textOffset")->SetVec2(Vec2(3, 4));
  label->GetVar("color")->SetUInt32(0x336699FF);
  label->GetVar("colorMod")->SetUInt32(0xFFFF00FF);
  label->GetVar("alpha")->SetFloat(0.5f);
  const std::vector<Glyph> glyphs = LabelGlyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  // The label's corner (15, 30) plus the offset (3, 4) gives (18, 34), and the glyph's y offset of
  // 2 makes the top 36; the second glyph follows 5 pixels on, at 23.
  EXPECT_EQ(glyphs[0].box, Rect(18, 36, 22, 42));
  EXPECT_EQ(glyphs[1].box, Rect(23, 36, 27, 42));
  EXPECT_EQ(glyphs[0].color, PremultiplyColor(ModulateColor(0x336699FF, 0xFFFF00FF, 0.5f)));
}

TEST_F(TextRenderComponentTest, DisabledTextIsAtMostHalfOpaque) {
  text->GetVar("text")->SetText("a");
  const struct {
    float alpha;
    uint32_t disabled;
    float drawnAlpha;
  } cases[] = {{1, 1, 0.5f}, {0.3f, 1, 0.3f}, {1, 0, 1}, {0.8f, 0, 0.8f}};
  for (const auto& c : cases) {
    label->GetVar("alpha")->SetFloat(c.alpha);
    text->GetVar("disabled")->SetUInt32(c.disabled);
    const std::vector<Glyph> glyphs = LabelGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].color,
              PremultiplyColor(ModulateColor(kBoxFontFirstColor | 0xFF, 0xFFFFFFFF, c.drawnAlpha)))
        << "alpha " << c.alpha << ", disabled " << c.disabled;
  }
}

TEST_F(TextRenderComponentTest, AShadowColourDrawsTheTextTwoPixelsRightAndDownFirst) {
  text->GetVar("text")->SetText("a`1b");
  // With shadow colour 0, "a`1b" draws only its 2 letters; the "`1" takes no glyph.
  EXPECT_EQ(LabelGlyphs().size(), 2u) << "no shadow at shadow colour 0";

  text->GetVar("shadowColor")->SetUInt32(0x000000FF);
  const std::vector<Glyph> glyphs = LabelGlyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    // The two shadow glyphs come first, each 2 pixels right and down of its letter and all in the
    // shadow colour.
    EXPECT_EQ(glyphs[i].box.left, glyphs[i + 2].box.left + 2);
    EXPECT_EQ(glyphs[i].box.top, glyphs[i + 2].box.top + 2);
    EXPECT_EQ(glyphs[i].color, 0x000000FFu) << "the shadow ignores the markup";
  }
  // The "`1" before "b" turns the second letter red.
  EXPECT_EQ(glyphs[3].color, 0xFF0000FFu) << "the text keeps it";
}

TEST_F(TextRenderComponentTest, BytesAbove127AreDecodedAlikeForTextShadowAndWave) {
  text->GetVar("shadowColor")->SetUInt32(0x000000FF);
  // UTF-8 "é", and the same letter as a stray Latin-1 byte.
  for (const char* written : {"a\xC3\xA9", "a\xE9"}) {
    text->GetVar("text")->SetText(written);
    text->GetVar("style")->SetUInt32(0);
    const std::vector<Glyph> plain = LabelGlyphs();
    ASSERT_EQ(plain.size(), 4u) << written;
    const std::vector<Glyph> shadow(plain.begin(), plain.begin() + 2);
    const std::vector<Glyph> letters(plain.begin() + 2, plain.end());
    // Both spellings give two glyphs, and the shadow picks the same texture corners as the
    // letters, so text and shadow decode the byte alike.
    EXPECT_EQ(SourcesOf(shadow), SourcesOf(letters)) << written;

    text->GetVar("style")->SetUInt32(1);
    const std::vector<Glyph> wave = LabelGlyphs();
    // The wave style picks the same texture corners and the same left edges as the plain run.
    EXPECT_EQ(SourcesOf(wave), SourcesOf(letters)) << written;
    EXPECT_EQ(LeftsOf(wave), LeftsOf(letters)) << written;
  }
}

TEST_F(TextRenderComponentTest, TheWaveSkipsGlyphsLeftOfTheScreenAndStopsAtItsRightEdge) {
  text->GetVar("style")->SetUInt32(1);
  text->GetVar("text")->SetText("abcd");
  const struct {
    float x;
    std::vector<float> lefts;
  } cases[] = {
      {-7, {-2, 3, 8}},        // "a" ends left of the screen
      {630, {630, 635, 640}},  // the pen passes 640 after "c"
  };
  // The panel adds 10, so the label's screen x is c.x. At -7, "a" spans -7 to -3 and is skipped
  // while the pen still advances; at 630 the glyphs at 630, 635 and 640 are drawn and "d" is not.
  for (const auto& c : cases) {
    label->GetVar("pos2d")->SetVec2(Vec2(c.x - 10, 20));
    EXPECT_EQ(LeftsOf(LabelGlyphs()), c.lefts) << c.x;
  }

  label->GetVar("pos2d")->SetVec2(Vec2(0, 20));
  text->GetVar("effectPower")->SetFloat(6);
  const std::vector<Glyph> glyphs = LabelGlyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  for (const Glyph& glyph : glyphs) {
    // Each glyph's top is the label's y of 30 plus the y offset of 2, moved by sin(left / 35)
    // times the effect power of 6.
    EXPECT_FLOAT_EQ(glyph.box.top, 30 + 2 + std::sin(glyph.box.left / 35) * 6) << glyph.box.left;
  }

  text->GetVar("style")->SetUInt32(2);
  EXPECT_TRUE(LabelGlyphs().empty()) << "an unknown style draws nothing";
}

TEST_F(TextRenderComponentTest, HiddenTransparentOrOffScreenTextIsNotDrawn) {
  text->GetVar("text")->SetText("ab");
  // The wave would carry the second glyph down onto the screen; the measured box is above it.
  text->GetVar("style")->SetUInt32(1);
  text->GetVar("effectPower")->SetFloat(30);
  const struct {
    const char* what;
    float y;
    float alpha;
    uint32_t visible;
    bool drawn;
  } cases[] = {
      {"shown", 20, 1, 1, true},
      {"alpha 0", 20, 0, 1, false},
      {"hidden", 20, 1, 0, false},
      {"box ends above the screen", -19, 1, 1, false},
  };
  for (const auto& c : cases) {
    // At y -19 the label's screen top is -9 and its measured 8-pixel box ends at -1, above the
    // screen, so nothing is drawn even though the wave would move glyphs onto the screen.
    label->GetVar("pos2d")->SetVec2(Vec2(50, c.y));
    label->GetVar("alpha")->SetFloat(c.alpha);
    label->GetVar("visible")->SetUInt32(c.visible);
    EXPECT_EQ(!LabelGlyphs().empty(), c.drawn) << c.what;
  }
}

TEST_F(TextRenderComponentTest, RotatedTextTurnsAboutItsCornerAndNothingAfterIt) {
  Entity* box = AddEntity(root, "box");
  box->GetVar("size2d")->SetVec2(Vec2(4, 4));
  box->AddComponent(new RectRenderComponent());
  label->GetVar("rotation")->SetFloat(90);
  text->GetVar("textOffset")->SetVec2(Vec2(3, 0));
  for (uint32_t style : {0u, 1u}) {
    text->GetVar("style")->SetUInt32(style);
    text->GetVar("text")->SetText("abc");
    RenderFrame();
    const std::vector<gpu::RecordedDraw> drawn = draws.Of(label);
    ASSERT_EQ(drawn.size(), 1u) << "style " << style << ": every glyph in one turned draw";
    // The label's corner is (15, 30), and the offset (3, 0) does not move the pivot: the corner
    // stays put, and a point 10 to its right lands 10 below it, a quarter turn clockwise with y
    // pointing down.
    const Vec3 corner = Mat4::TransformPoint(drawn[0].model, Vec3(15, 30, 0));
    const Vec3 right = Mat4::TransformPoint(drawn[0].model, Vec3(25, 30, 0));
    EXPECT_NEAR(corner.x, 15, 1e-4);
    EXPECT_NEAR(corner.y, 30, 1e-4);
    EXPECT_NEAR(right.x, 15, 1e-4) << "a quarter turn clockwise";
    EXPECT_NEAR(right.y, 40, 1e-4);
    ASSERT_EQ(draws.Of(box).size(), 1u);
    // The box, a root child added after the panel, is drawn with an identity model, so the label's
    // turn did not carry over to it.
    EXPECT_TRUE(IsIdentity(draws.Of(box)[0].model));

    text->GetVar("text")->SetText("");
    RenderFrame();
    ASSERT_EQ(draws.Of(box).size(), 1u);
    EXPECT_TRUE(IsIdentity(draws.Of(box)[0].model)) << "an empty turned text leaves no turn behind";
  }
}

TEST_F(TextRenderComponentTest, AFontNumberOutsideTheFourSlotsIsReportedAndSkipped) {
  text->GetVar("text")->SetText("ab");
  LogCapture log;
  // Slots run from 0 to 3. Slot 4 is logged, the earlier size of 10 x 8 is kept, and nothing is
  // drawn.
  text->GetVar("font")->SetUInt32(4);
  EXPECT_TRUE(log.Contains("font 4")) << "reported";
  EXPECT_EQ(LabelSize(), Vec2(10, 8)) << "the size is left";
  EXPECT_TRUE(LabelGlyphs().empty());

  auto* early = new TextRenderComponent();
  // A bad slot set before the component is added is reported when it joins an entity, printed as
  // an unsigned number.
  early->GetVar("font")->SetUInt32(0xFFFFFFFF);
  AddEntity(root, "other")->AddComponent(early);
  EXPECT_TRUE(log.Contains("font 4294967295")) << "a bad number found when added";

  // Going back to slot 0 draws the two glyphs again.
  text->GetVar("font")->SetUInt32(0);
  EXPECT_EQ(LabelGlyphs().size(), 2u);
}

}  // namespace
