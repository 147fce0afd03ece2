/*
 * Builds font contents in memory with the project's writer, and loads them into the application's
 * fonts by writing each one to a temporary file first.
 */
#include "support/FontFixture.h"

#include <gtest/gtest.h>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "font/MVFont.h"
#include "support/FixtureFile.h"
#include "support/TextureFixture.h"

namespace {

constexpr int32_t kFirstCode = 32;
constexpr int32_t kEndCode = 288;
constexpr int16_t kCell = 8;

}  // namespace

FontFileContents BoxFont() {
  FontFileContents font;
  font.lineHeight = kBoxFontLineHeight;
  font.firstCode = kFirstCode;
  font.spaceAdvance = kBoxFontSpaceAdvance;
  for (int32_t code = kFirstCode; code < kEndCode; ++code) {
    const int32_t index = code - kFirstCode;
    MVFontGlyph glyph;
    // The glyphs are laid out in rows of 16 cells; for example, 'A' (65) has index 33 and sits at
    // (8 * 1, 8 * 2) = (8, 16).
    glyph.sourceX = static_cast<int16_t>(kCell * (index % 16));
    glyph.sourceY = static_cast<int16_t>(kCell * (index / 16));
    glyph.width = 4;
    glyph.height = 6;
    glyph.yOffset = 2;
    // The space's own glyph advance (3) is different from the font's spaceAdvance (7).
    glyph.advance = code == ' ' ? 3 : kBoxFontAdvance;
    font.glyphs.push_back(glyph);
  }
  font.kerning = {{'A', 'V', -2}, {'V', 'A', -1}};
  font.colors = {{kBoxFontFirstColor, '0'}, {0xFF000000, '1'}, {0x00FF0000, '2'}};
  font.texture = WriteMvtxtr(SolidImage(128, 128, 0xFFFFFFFF), false);
  return font;
}

FontFileContents BoxFontWithoutSpace() {
  FontFileContents font = BoxFont();
  // Raising firstCode by one after removing the first glyph keeps index = code - firstCode correct
  // for the glyphs that remain.
  font.glyphs.erase(font.glyphs.begin());
  font.firstCode = kFirstCode + 1;
  return font;
}

MVFontGlyph& GlyphOf(FontFileContents& font, uint32_t code) {
  // A code below firstCode wraps around to a large unsigned index, so at() throws in the same way
  // as for a code past the end.
  return font.glyphs.at(code - static_cast<uint32_t>(font.firstCode));
}

void LoadBoxFontsIntoApp() {
  FontFileContents font = BoxFont();
  for (int32_t slot = 0; slot < 2; ++slot) {
    // The file is written and removed again on each pass, so the same name can be used for both
    // slots.
    const FixtureFile file(FixturePath("app_font.mvfont"), WriteMvfont(font));
    ASSERT_TRUE(GetApp()->GetFont(slot)->LoadFromFile(file.Path(), false));
    // The second slot gets a line height of 20.
    font.lineHeight = static_cast<int16_t>(font.lineHeight * 2);
  }
}
