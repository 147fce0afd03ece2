#include "font/MvfontFile.h"

#include <cstring>

#include "core/ByteReader.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kMagic[] = "MVFONT";
constexpr size_t kMagicSize = sizeof kMagic - 1;

constexpr size_t kLineHeightOffset = 10;
constexpr size_t kFirstCodeOffset = 18;

int16_t ReadI16(ByteReader& reader) {
  uint16_t value = 0;
  reader.ReadU16(value);
  return static_cast<int16_t>(value);
}

bool Refuse(const char* name, const char* fault) {
  LogMessage("Font %s: %s", name, fault);
  return false;
}

}  // namespace

bool IsMvfont(const uint8_t* data, size_t size) {
  return data != nullptr && size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

bool ReadMvfont(const char* name, const uint8_t* data, size_t size, MvfontFile& file) {
  file = MvfontFile();
  if (!IsMvfont(data, size)) {
    return Refuse(name, "not an MVFONT file");
  }
  if (size < kMvfontHeaderSize) {
    return Refuse(name, "the header is cut short");
  }
  ByteReader header(data, size);
  header.Skip(kLineHeightOffset);
  file.lineHeight = ReadI16(header);
  header.Skip(kFirstCodeOffset - header.Position());
  file.firstCode = ReadI16(header);
  file.endCode = ReadI16(header);
  file.spaceAdvance = ReadI16(header);
  const int16_t colorCount = ReadI16(header);
  const int16_t kerningCount = ReadI16(header);
  if (file.endCode < file.firstCode) {
    return Refuse(name, "its end code lies below its first code");
  }
  if (colorCount < 0 || kerningCount < 0) {
    return Refuse(name, "a negative table size");
  }
  const size_t glyphCount = static_cast<size_t>(file.endCode - file.firstCode);
  const size_t tables = glyphCount * kMvfontGlyphSize +
                        static_cast<size_t>(kerningCount) * kMvfontKerningSize +
                        static_cast<size_t>(colorCount) * kMvfontColorSize;
  if (tables >= size - kMvfontHeaderSize) {
    return Refuse(name, "its tables run past the end, or no glyph texture follows them");
  }

  ByteReader reader(data + kMvfontHeaderSize, size - kMvfontHeaderSize);
  file.glyphs.resize(glyphCount);
  for (MVFontGlyph& glyph : file.glyphs) {
    glyph.sourceX = ReadI16(reader);
    glyph.sourceY = ReadI16(reader);
    glyph.width = ReadI16(reader);
    glyph.height = ReadI16(reader);
    glyph.xOffset = ReadI16(reader);
    glyph.yOffset = ReadI16(reader);
    reader.Skip(16);
    glyph.advance = ReadI16(reader);
    reader.Skip(2);
  }
  file.kerning.resize(static_cast<size_t>(kerningCount));
  for (MVFontKerningPair& pair : file.kerning) {
    reader.ReadU16(pair.first);
    reader.ReadU16(pair.second);
    uint8_t amount = 0;
    reader.ReadU8(amount);
    pair.amount = static_cast<int8_t>(amount);
    reader.Skip(1);
  }
  file.colors.resize(static_cast<size_t>(colorCount));
  for (MVFontColorEntry& entry : file.colors) {
    reader.ReadU32(entry.color);
    // The draw's alpha is added to the colour: a stray alpha byte must not carry into it.
    entry.color &= 0xFFFFFF00;
    reader.ReadU8(entry.code);
    reader.Skip(3);
  }
  file.texture = data + kMvfontHeaderSize + reader.Position();
  file.textureSize = reader.Remaining();
  return true;
}
