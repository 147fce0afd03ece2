/*
 * Checks and parses MVFONT font files into an MvfontFile. ReadHeader is the one place that decodes
 * the fixed header and derives the table sizes. ReadMvfont uses it, then reads the glyph, kerning
 * and colour records in file order and points the texture at the bytes that remain.
 * MvfontMostFileBytes also uses it, and adds the texture's own byte limit to where the tables end.
 * Refusals go through Refuse, which logs the file name and the fault and returns false.
 */
#include "font/MvfontFile.h"

#include <cstring>

#include "core/ByteReader.h"
#include "graphics/Mvtxtr.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kMagic[] = "MVFONT";
// The literal's terminating null is not counted, so exactly the six magic characters are compared.
constexpr size_t kMagicSize = sizeof kMagic - 1;

constexpr size_t kLineHeightOffset = 10;
constexpr size_t kFirstCodeOffset = 18;

// The unsigned 16-bit field is converted to signed, so a stored 0xFFFF comes back as -1.
int16_t ReadI16(ByteReader& reader) {
  uint16_t value = 0;
  reader.ReadU16(value);
  return static_cast<int16_t>(value);
}

struct TableCounts {
  size_t glyphs = 0;
  size_t kerning = 0;
  size_t colors = 0;
  size_t bytes = 0;  // of all three tables
};

// Reads the codes and table counts of a whole header; null, or the fault.
const char* ReadHeader(const uint8_t* data, MvfontFile& file, TableCounts& counts) {
  ByteReader header(data, kMvfontHeaderSize);
  header.Skip(kLineHeightOffset);
  file.lineHeight = ReadI16(header);
  // After the line height the reader sits at 12, so this skips 6 bytes to the first code at 18;
  // the five fields after it are read back to back.
  header.Skip(kFirstCodeOffset - header.Position());
  file.firstCode = ReadI16(header);
  file.endCode = ReadI16(header);
  file.spaceAdvance = ReadI16(header);
  const int16_t colorCount = ReadI16(header);
  const int16_t kerningCount = ReadI16(header);
  if (file.endCode < file.firstCode) {
    return "its end code lies below its first code";
  }
  if (colorCount < 0 || kerningCount < 0) {
    return "a negative table size";
  }
  // endCode was just checked not to lie below firstCode, so the difference is not negative; codes
  // 32 to 128, for example, give 96 glyphs of 32 bytes, 3072 table bytes.
  counts.glyphs = static_cast<size_t>(file.endCode - file.firstCode);
  counts.kerning = static_cast<size_t>(kerningCount);
  counts.colors = static_cast<size_t>(colorCount);
  counts.bytes = counts.glyphs * kMvfontGlyphSize + counts.kerning * kMvfontKerningSize +
                 counts.colors * kMvfontColorSize;
  return nullptr;
}

bool Refuse(const char* name, const char* fault) {
  LogMessage("Font %s: %s", name, fault);
  return false;
}

}  // namespace

bool IsMvfont(const uint8_t* data, size_t size) {
  return data != nullptr && size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

uint64_t MvfontMostFileBytes(const uint8_t* head, size_t size) {
  // A prefix shorter than the magic, or a font prefix shorter than the header, cannot be judged
  // yet; once the magic can be read and does not match, the answer is 0.
  if (size < kMagicSize || (IsMvfont(head, size) && size < kMvfontHeaderSize)) {
    return kUnpackLimitUnknown;
  }
  MvfontFile file;
  TableCounts counts;
  if (!IsMvfont(head, size) || ReadHeader(head, file, counts) != nullptr) {
    return 0;
  }
  // With 96 glyphs, no kerning pairs and 2 colour codes, the texture starts at 152 + 3072 + 16 =
  // 3240 bytes.
  const size_t textureAt = kMvfontHeaderSize + counts.bytes;
  if (size < textureAt) {
    return kUnpackLimitUnknown;
  }
  const uint64_t texture = MvtxtrMostFileBytes(head + textureAt, size - textureAt);
  // A 0 or unknown from the texture passes through unchanged; any real limit is shifted by the
  // offset where the texture starts.
  return texture == 0 || texture == kUnpackLimitUnknown ? texture : textureAt + texture;
}

bool ReadMvfont(const char* name, const uint8_t* data, size_t size, MvfontFile& file) {
  // Reset first so that tables from an earlier read of the same object do not survive into this
  // one.
  file = MvfontFile();
  if (!IsMvfont(data, size)) {
    return Refuse(name, "not an MVFONT file");
  }
  if (size < kMvfontHeaderSize) {
    return Refuse(name, "the header is cut short");
  }
  TableCounts counts;
  if (const char* fault = ReadHeader(data, file, counts)) {
    return Refuse(name, fault);
  }
  // Using >= rather than > demands at least one byte of texture after the tables.
  if (counts.bytes >= size - kMvfontHeaderSize) {
    return Refuse(name, "its tables run past the end, or no glyph texture follows them");
  }

  ByteReader reader(data + kMvfontHeaderSize, size - kMvfontHeaderSize);
  file.glyphs.resize(counts.glyphs);
  for (MVFontGlyph& glyph : file.glyphs) {
    glyph.sourceX = ReadI16(reader);
    glyph.sourceY = ReadI16(reader);
    glyph.width = ReadI16(reader);
    glyph.height = ReadI16(reader);
    glyph.xOffset = ReadI16(reader);
    glyph.yOffset = ReadI16(reader);
    // 16 unread bytes, the advance, then 2 more unread bytes make up the 32-byte record.
    reader.Skip(16);
    glyph.advance = ReadI16(reader);
    reader.Skip(2);
  }
  file.kerning.resize(counts.kerning);
  for (MVFontKerningPair& pair : file.kerning) {
    reader.ReadU16(pair.first);
    reader.ReadU16(pair.second);
    uint8_t amount = 0;
    reader.ReadU8(amount);
    pair.amount = static_cast<int8_t>(amount);
    reader.Skip(1);
  }
  file.colors.resize(counts.colors);
  for (MVFontColorEntry& entry : file.colors) {
    reader.ReadU32(entry.color);
    // The draw's alpha is added to the colour: a stray alpha byte must not carry into it.
    entry.color &= 0xFFFFFF00;
    reader.ReadU8(entry.code);
    reader.Skip(3);
  }
  // The reader began at the header's end, so its position is the size of the tables; the texture
  // runs from there to the buffer's end and points into the caller's buffer.
  file.texture = data + kMvfontHeaderSize + reader.Position();
  file.textureSize = reader.Remaining();
  return true;
}
