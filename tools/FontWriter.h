#pragma once

#include <cstdint>
#include <vector>

#include "font/MvfontFile.h"

// Writes the framework's bitmap font files (font/MvfontFile.h). The font baker uses it, and the
// tests make their fixture fonts with it.

struct FontFileContents {
  int16_t lineHeight = 0;
  int16_t firstCode = 0;
  int16_t spaceAdvance = 0;
  // The glyphs of the codes firstCode, firstCode + 1, ...: the end code follows from their count.
  std::vector<MVFontGlyph> glyphs;
  std::vector<MVFontKerningPair> kerning;
  // Written as given, alpha byte included.
  std::vector<MVFontColorEntry> colors;
  // The glyph texture: a complete MVTXTR file (TextureWriter.h).
  std::vector<uint8_t> texture;
};

std::vector<uint8_t> WriteMvfont(const FontFileContents& font);
