/*
 * Serializes the font contents little-endian: a zeroed header patched at fixed offsets, then the
 * glyph, kerning and colour records in that order, and last the texture file's bytes.
 */
#include "FontWriter.h"

#include <cstring>

namespace {

// The cast to 16 bits keeps the two's-complement pattern, so -3 is written FD FF, low byte first.
void AppendI16(std::vector<uint8_t>& out, int32_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(bits));
  out.push_back(static_cast<uint8_t>(bits >> 8));
}

void PutI16(std::vector<uint8_t>& out, size_t offset, int32_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  out[offset] = static_cast<uint8_t>(bits);
  out[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

std::vector<uint8_t> WriteMvfont(const FontFileContents& font) {
  std::vector<uint8_t> out(kMvfontHeaderSize, 0);
  std::memcpy(out.data(), "MVFONT", 6);
  PutI16(out, 10, font.lineHeight);
  PutI16(out, 18, font.firstCode);
  // One past the last glyph's code: firstCode 33 with 223 glyphs gives 256.
  PutI16(out, 20, font.firstCode + static_cast<int32_t>(font.glyphs.size()));
  PutI16(out, 22, font.spaceAdvance);
  PutI16(out, 24, static_cast<int32_t>(font.colors.size()));
  PutI16(out, 26, static_cast<int32_t>(font.kerning.size()));
  for (const MVFontGlyph& glyph : font.glyphs) {
    for (const int16_t field :
         {glyph.sourceX, glyph.sourceY, glyph.width, glyph.height, glyph.xOffset, glyph.yOffset}) {
      AppendI16(out, field);
    }
    // Each glyph record is 32 bytes: six fields, 16 zero bytes, the advance and 2 zero bytes.
    out.insert(out.end(), 16, 0);
    AppendI16(out, glyph.advance);
    out.insert(out.end(), 2, 0);
  }
  for (const MVFontKerningPair& pair : font.kerning) {
    AppendI16(out, pair.first);
    AppendI16(out, pair.second);
    out.push_back(static_cast<uint8_t>(pair.amount));
    out.push_back(0);
  }
  for (const MVFontColorEntry& entry : font.colors) {
    for (int shift = 0; shift < 32; shift += 8) {
      out.push_back(static_cast<uint8_t>(entry.color >> shift));
    }
    out.push_back(entry.code);
    out.insert(out.end(), 3, 0);
  }
  // The texture has no length field of its own; it runs to the end of the file.
  out.insert(out.end(), font.texture.begin(), font.texture.end());
  return out;
}
