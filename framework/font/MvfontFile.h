#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Color.h"
#include "file/UnpackLimit.h"

// The MVFONT bitmap font file (".mvfont"). Little-endian:
//   0  6  "MVFONT"                  22  2  space advance (when the space has no glyph)
//   6  4  (not read)                24  2  colour-code count
//   10 2  line height in pixels     26  2  kerning-pair count
//   12 6  (not read)                28 124 (not read)
//   18 2  first character code      152    glyph records, one per code first .. end - 1
//   20 2  end code (one past the last; glyph count = end - first)
// After the glyphs: the kerning records, then the colour-code records, then the glyph texture,
// a complete MVTXTR file, to the end.

constexpr size_t kMvfontHeaderSize = 152;
constexpr size_t kMvfontGlyphSize = 32;
constexpr size_t kMvfontKerningSize = 6;
constexpr size_t kMvfontColorSize = 8;

// One glyph: its rectangle in the texture (image pixels, y down), the offset added to the pen
// when it is drawn, and how far it moves the pen (0: its width).
struct MVFontGlyph {
  int16_t sourceX = 0;
  int16_t sourceY = 0;
  int16_t width = 0;
  int16_t height = 0;
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  int16_t advance = 0;

  int16_t Advance() const { return advance != 0 ? advance : width; }
};

// A colour that the markup "`<code>" selects. The colour's alpha byte is always 0: a draw adds
// its own alpha.
struct MVFontColorEntry {
  PackedColor color = 0;
  uint8_t code = 0;
};

struct MVFontKerningPair {
  uint16_t first = 0;
  uint16_t second = 0;
  int8_t amount = 0;
};

// The tables of a file that ReadMvfont accepted; the texture points into the buffer read.
struct MvfontFile {
  int16_t lineHeight = 0;
  int16_t firstCode = 0;
  int16_t endCode = 0;
  int16_t spaceAdvance = 0;
  std::vector<MVFontGlyph> glyphs;
  std::vector<MVFontKerningPair> kerning;
  // As in the file (alpha bytes cleared); empty when the file has none.
  std::vector<MVFontColorEntry> colors;
  const uint8_t* texture = nullptr;
  size_t textureSize = 0;
};

// Whether the data begins with the "MVFONT" magic.
bool IsMvfont(const uint8_t* data, size_t size);

// Reads a whole file of size bytes: the magic, an end code not below the first code, counts
// that are not negative and tables that end inside the data with texture bytes after them.
// False, with a log line naming the file and the fault, when anything is wrong. The texture
// itself is checked by whoever loads it.
bool ReadMvfont(const char* name, const uint8_t* data, size_t size, MvfontFile& file);

// The most bytes a font file can hold, by its header and tables: those, and the most its glyph
// texture can hold by the texture's own header. 0 for a file that is not a font or whose header
// or texture header is refused; kUnpackLimitUnknown while those are not all there. An
// UnpackLimit for font files.
uint64_t MvfontMostFileBytes(const uint8_t* head, size_t size);
