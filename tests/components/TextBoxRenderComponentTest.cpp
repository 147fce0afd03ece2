/*
 * Checks the text box renderer. It wraps its text to the entity's width, sets the box's height to
 * the line count times the line height, raises OnSizeChanged on each wrap, and draws each line as
 * one batch of glyph quads. The fixture loads the box font into slot 0, places a 60-pixel-wide box
 * at (10, 20), and records every entity passed to OnSizeChanged. DrawnLines renders a frame and
 * groups the box's draws into lines. GlyphsRevealedAfter advances the clock and counts quads,
 * which is how the typewriter reveal of style 1 is measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/TextBoxRenderComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "runtime/AppClock.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"

namespace {

constexpr float kLineHeight = kBoxFontLineHeight;
constexpr uint32_t kRed = 0xFF0000FF;

class TextBoxRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadFontSlot(0, BoxFont());
    box = AddEntity(root, "box");
    box->GetVar("pos2d")->SetVec2(Vec2(10, 20));
    component = new TextBoxRenderComponent();
    box->AddComponent(component);
    box->GetVar("size2d")->SetVec2(Vec2(60, 0));  // 12 glyphs of the box font
    box->GetVar("timingSystem")->SetUInt32(TIMER_SYSTEM);
    // Each wrap passes the box as the first entry of the list, so sizeChanges gains one entry per
    // wrap.
    Connect(box->GetFunction("OnSizeChanged"),
            [this](VariantList* list) { sizeChanges.push_back((*list)[0].GetEntity()); });
  }

  template <typename Handler>
  void Connect(VariantListSignal* signal, Handler handler) {
    connections.Connect(*signal, handler);
  }

  void SetText(const std::string& text) { component->GetVar("text")->SetText(text); }

  // The box's draws in one frame that lasts the milliseconds: each line of text is one draw.
  std::vector<std::vector<BatchedQuad>> DrawnLines(double milliseconds = 0) {
    RenderFrame(milliseconds);
    std::vector<std::vector<BatchedQuad>> lines;
    for (const gpu::RecordedDraw& draw : draws.Of(box)) {
      lines.push_back(BatchedQuadsOf({draw}));
    }
    return lines;
  }

  // Glyphs shown after the milliseconds have passed since the last re-wrap, all lines together.
  size_t GlyphsRevealedAfter(double milliseconds) {
    app.StepFor(milliseconds, 10);
    size_t count = 0;
    for (const std::vector<BatchedQuad>& line : DrawnLines()) {
      count += line.size();
    }
    return count;
  }

  Entity* box = nullptr;
  TextBoxRenderComponent* component = nullptr;
  std::vector<Entity*> sizeChanges;
  ConnectionTracker connections;
};

TEST_F(TextBoxRenderComponentTest, AWrapSizesTheBoxToItsLinesAndTellsListeners) {
  const struct {
    const char* text;
    uint32_t lines;
  } cases[] = {
      {"", 0},
      {"short", 1},
      {"one\ntwo\nthree", 3},
      {"aaaaa bbbbb ccccc", 2},           // cut at the space before the word that does not fit
      {"abcdefghijklmnopqrstuvwxyz", 3},  // no space: cut where the width ends
  };
  // At 5 pixels a glyph, a line holds 12. "aaaaa bbbbb ccccc" breaks at the space after "bbbbb"
  // into 2 lines, and the 26 letters split 12, 12 and 2 into 3 lines.
  for (const auto& c : cases) {
    sizeChanges.clear();
    SetText(c.text);
    EXPECT_EQ(component->GetVar("totalLines")->GetUInt32(), c.lines) << c.text;
    // The height, size2d.y and enclosedSize2d.y all equal the line height times the line count,
    // while the width stays 60.
    EXPECT_EQ(component->GetVar("totalHeightInPixels")->GetFloat(), kLineHeight * c.lines) << c.text;
    EXPECT_EQ(box->GetVar("size2d")->GetVec2(), Vec2(60, kLineHeight * c.lines)) << c.text;
    EXPECT_EQ(box->GetVar("enclosedSize2d")->GetVec2().y, kLineHeight * c.lines) << c.text;
    EXPECT_EQ(sizeChanges, std::vector<Entity*>{box}) << c.text;
    EXPECT_EQ(DrawnLines().size(), c.lines) << c.text;
  }
  SetText("abcdefghijklmnopqrstuvwxyz");
  // Setting the same text again still wraps and signals, taking the count from 1 to 2.
  EXPECT_EQ(sizeChanges.size(), 2u) << "told again though the size stayed the same";
}

TEST_F(TextBoxRenderComponentTest, OnlyTheTextTheFontAndTheScaleStartAWrap) {
  auto* late = new TextBoxRenderComponent();
  late->GetVar("text")->SetText("set before it was added");
  Entity* other = AddEntity(root, "other");
  other->AddComponent(late);
  // Text set before the component joins an entity is not wrapped on joining: there are no lines,
  // and the entity keeps its size.
  EXPECT_EQ(late->GetVar("totalLines")->GetUInt32(), 0u);
  EXPECT_EQ(other->GetVar("size2d")->GetVec2(), Vec2(300, 200));

  SetText("aaaaa bbbbb");
  ASSERT_EQ(component->GetVar("totalLines")->GetUInt32(), 1u);
  // Changes of width, font scale and style alone start no wrap: the line count, the height of 10
  // and the single size change all stay as they were.
  box->GetVar("size2d")->SetVec2(Vec2(30, 10));
  component->GetVar("fontScale")->SetFloat(2);
  component->GetVar("style")->SetUInt32(1);
  EXPECT_EQ(component->GetVar("totalLines")->GetUInt32(), 1u);
  EXPECT_EQ(box->GetVar("size2d")->GetVec2().y, 10);
  EXPECT_EQ(sizeChanges.size(), 1u);

  // Setting scale2d starts a wrap that uses the width 30 and font scale 2 set above. Glyphs are
  // then 10 pixels apart, so only 3 fit per line, and each line is twice the line height.
  box->GetVar("scale2d")->SetVec2(Vec2(1, 1));
  const uint32_t lines = component->GetVar("totalLines")->GetUInt32();
  EXPECT_GT(lines, 2u) << "wrapped at the new width and scale";
  EXPECT_EQ(box->GetVar("size2d")->GetVec2().y, 2 * kLineHeight * static_cast<float>(lines));
  // A font change is the third trigger, bringing the size changes to 3.
  component->GetVar("font")->SetUInt32(0);
  EXPECT_EQ(sizeChanges.size(), 3u);
}

TEST_F(TextBoxRenderComponentTest, LinesAreDrawnOneBelowTheOtherLeftOrCentred) {
  SetText("abc\nabcdefghij");
  std::vector<std::vector<BatchedQuad>> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 3u);
  ASSERT_EQ(lines[1].size(), 10u);
  // Box glyphs are 4 x 6 at y offset 2.
  EXPECT_EQ(lines[0][0].box, Rect(10, 22, 14, 28));
  // The second line starts one line height lower, at 32 against 22.
  EXPECT_EQ(lines[1][0].box, Rect(10, 32, 14, 38));

  const struct {
    uint32_t textAlignment;
    float firstLineLeft;
  } cases[] = {{1, 10}, {5, 10 + (60 - app.GetFont(0)->MeasureTextSize("abc", 1).x) / 2}};
  for (const auto& c : cases) {
    component->GetVar("textAlignment")->SetUInt32(c.textAlignment);
    lines = DrawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0].box.left, c.firstLineLeft) << c.textAlignment;
  }
}

TEST_F(TextBoxRenderComponentTest, ColourCodesCarryOverToTheFollowingLinesAlsoFromAboveTheScreen) {
  // "`1" switches to red at the start, and "``" pops it at the end of the second line, so the
  // third line returns to the first colour.
  SetText("`1abc\ndef``\nghi");
  // At top -15 the first line lies above the screen and is not drawn, yet its colour code still
  // reaches the second line.
  for (float top : {20.0f, -15.0f}) {
    box->GetVar("pos2d")->SetVec2(Vec2(10, top));
    const std::vector<std::vector<BatchedQuad>> lines = DrawnLines();
    ASSERT_GE(lines.size(), 2u);
    const std::vector<BatchedQuad>& second = lines[lines.size() - 2];
    const std::vector<BatchedQuad>& third = lines.back();
    EXPECT_EQ(second[0].color, kRed) << top;
    EXPECT_EQ(third[0].color, kBoxFontFirstColor | 0xFF) << "popped at the end of the second line";
  }
  // The last top set is -15, so only the second and third lines are drawn.
  EXPECT_EQ(DrawnLines().size(), 2u) << "the line above the screen is not drawn";
}

TEST_F(TextBoxRenderComponentTest, AShadowIsDrawnFirstTwoPixelsOffInItsOwnColour) {
  SetText("ab");
  component->GetVar("shadowColor")->SetUInt32(0x000000FF);
  box->GetVar("alpha")->SetFloat(0.5f);
  const std::vector<std::vector<BatchedQuad>> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 4u) << "shadow and text share the batch";
  // The two shadow quads come first, 2 pixels right and down of the glyph at (10, 22), and the
  // box's alpha of 0.5 halves the black shadow's alpha to 0x7F.
  EXPECT_EQ(lines[0][0].box, Rect(12, 24, 16, 30));
  EXPECT_EQ(lines[0][0].color, 0x0000007Fu);
  EXPECT_EQ(lines[0][2].box, Rect(10, 22, 14, 28));
}

TEST_F(TextBoxRenderComponentTest, OnlyAlphaAndTheStyleHideTheText) {
  SetText("abc");
  box->GetVar("visible")->SetUInt32(0);
  EXPECT_EQ(DrawnLines().size(), 1u) << "visibility is not the text box's business";
  box->GetVar("alpha")->SetFloat(0);
  EXPECT_TRUE(DrawnLines().empty());
  box->GetVar("alpha")->SetFloat(1);
  // Style 2 draws nothing, just as alpha 0 does.
  component->GetVar("style")->SetUInt32(2);
  EXPECT_TRUE(DrawnLines().empty());
}

TEST_F(TextBoxRenderComponentTest, TheTypewriterRevealsAByteEveryEffectPowerMilliseconds) {
  const struct {
    const char* text;
    float effectPower;
    double elapsedMs;
    size_t glyphs;
  } cases[] = {
      {"abcdefghij", 30, 0, 0},      {"abcdefghij", 30, 90, 3},
      {"abcdefghij", 30, 300, 10},   {"ab`1cdefghij", 30, 300, 10},  // the colour code costs no time
      {"ab``cdefghij", 30, 300, 10}, {"abc\ndefghij", 30, 150, 5},
      {"abcdefghij", 10, 50, 5},     {"abcdefghij", 0, 90, 3},  // 0 or below: the default 30
      {"abcdefghij", -5, 90, 3},
  };
  // Style 1 reveals the text one byte at a time.
  component->GetVar("style")->SetUInt32(1);
  for (const auto& c : cases) {
    component->GetVar("effectPower")->SetFloat(c.effectPower);
    // Each case first sets a different text and then its own, so the reveal starts afresh from the
    // second SetText.
    SetText(std::string(c.text) + " ");
    SetText(c.text);
    // At power 30, 90 milliseconds reveal 3 bytes and 300 reveal all 10. A power of 10 reveals 5
    // in 50 milliseconds, and powers of 0 and -5 fall back to 30, giving 3 in 90.
    EXPECT_EQ(GlyphsRevealedAfter(c.elapsedMs), c.glyphs) << c.text << " after " << c.elapsedMs;
  }
}

TEST_F(TextBoxRenderComponentTest, RevealedLinesAboveTheCurrentOneAreNotCentred) {
  component->GetVar("style")->SetUInt32(1);
  component->GetVar("textAlignment")->SetUInt32(5);
  SetText("ab\ncdef\ngh");
  app.StepFor(120, 10);  // 4 bytes: "ab" and "cd"
  std::vector<std::vector<BatchedQuad>> lines = DrawnLines();
  // The third line, "gh", is not drawn until its bytes are reached.
  ASSERT_EQ(lines.size(), 2u) << "the lines after the one being revealed wait";
  // The finished first line stays at the left edge, while the line being revealed is centred on
  // the width of its shown part, "cd".
  EXPECT_EQ(lines[0][0].box.left, 10);
  ASSERT_EQ(lines[1].size(), 2u);
  EXPECT_EQ(lines[1][0].box.left, 10 + (60 - app.GetFont(0)->MeasureTextSize("cd", 1).x) / 2);

  // After 300 more milliseconds every byte is shown, and every line, the last included, starts at
  // x 10.
  app.StepFor(300, 10);
  lines = DrawnLines();
  ASSERT_EQ(lines.size(), 3u);
  for (const std::vector<BatchedQuad>& line : lines) {
    EXPECT_EQ(line[0].box.left, 10) << "all revealed: none centred";
  }
}

}  // namespace
