/*
 * Checks the font reader and writer against a hand-laid two-glyph font, then feeds the reader
 * corrupted copies and partial heads. TwoGlyphFile builds the reference bytes: a 28-byte header
 * padded to 152, one 32-byte record per glyph code from the first code up to the end code, the
 * kerning and colour tables, then an embedded texture at 230. WriteMvfont must reproduce that
 * image byte for byte, and ReadMvfont must parse it back. Every malformed case must fail and log a
 * line that starts with the name passed in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FontWriter.h"
#include "font/MvfontFile.h"
#include "graphics/Mvtxtr.h"
#include "support/FontFixture.h"
#include "support/LogCapture.h"
#include "support/TextureFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An 8 x 8 solid texture in one level; the hand-built file and the writer's input embed these same
// bytes, so the two results can be compared.
Bytes Texture() { return WriteMvtxtr(SolidImage(8, 8, 0xFFFFFFFF), false); }

// Two glyphs (A and B), a kerning pair and a colour code, laid out by hand.
Bytes TwoGlyphFile() {
  // The glyph count is end code minus first code, 67 - 65 = 2, so glyph records run 2 x 32 bytes
  // from 152 to 216; kerning takes 6 bytes per pair and colours 8 per entry, so the tables end at
  // 230.
  Bytes file = {'M', 'V', 'F', 'O', 'N', 'T', 0, 0, 0, 0,  // magic, 4 bytes not read
                12,  0,                                    // 10: line height
                0,   0,   0,   0,   0,   0,                // 12: 6 bytes not read
                65,  0,                                    // 18: first code, A
                67,  0,                                    // 20: end code, one past B
                4,   0,                                    // 22: space advance
                1,   0,                                    // 24: colour-code count
                1,   0};                                   // 26: kerning-pair count
  file.resize(152, 0);                                     // 28: 124 bytes not read
  // Glyph fields are little-endian 16-bit, so 0xFF 0xFF gives A an x offset of -1; the kerning
  // amount is one signed byte, 0xFD reading as -3, and the colour is a little-endian 32-bit value,
  // 00 00 00 FF giving 0xFF000000.
  const Bytes tables = {
      1,    0, 2,  0,    3,    0, 4, 0, 0xFF, 0xFF, 5, 0,  // 152: A: source (1, 2), 3 x 4, offset (-1, 5)
      0,    0, 0,  0,    0,    0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0,  // 16 bytes not read
      6,    0, 0,  0,                                                  // advance 6, 2 bytes not read
      7,    0, 0,  0,    2,    0, 2, 0, 0,    0,    0, 0,              // 184: B: source (7, 0), 2 x 2
      0,    0, 0,  0,    0,    0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0,  //
      0,    0, 0,  0,                                                  // advance 0: its width
      65,   0, 66, 0,    0xFD, 0,                                      // 216: (A, B) kerns by -3
      0x00, 0, 0,  0xFF, '1',  0, 0, 0};                               // 222: code 1 is red (0xFF000000)
  file.insert(file.end(), tables.begin(), tables.end());
  const Bytes texture = Texture();  // 230: the glyph texture
  file.insert(file.end(), texture.begin(), texture.end());
  return file;
}

}  // namespace

TEST(MvfontFile, TheWriterAndTheReaderAgreeWithTheFileLayout) {
  FontFileContents contents;
  contents.lineHeight = 12;
  contents.firstCode = 'A';
  contents.spaceAdvance = 4;
  MVFontGlyph a;
  a.sourceX = 1;
  a.sourceY = 2;
  a.width = 3;
  a.height = 4;
  a.xOffset = -1;
  a.yOffset = 5;
  a.advance = 6;
  MVFontGlyph b;
  b.sourceX = 7;
  b.width = 2;
  b.height = 2;
  contents.glyphs = {a, b};
  contents.kerning = {{'A', 'B', -3}};
  contents.colors = {{0xFF000000, '1'}};
  contents.texture = Texture();
  const Bytes file = TwoGlyphFile();
  // The writer must emit exactly the hand-laid bytes, so a layout change has to appear in both the
  // writer and TwoGlyphFile.
  EXPECT_EQ(WriteMvfont(contents), file);

  MvfontFile read;
  ASSERT_TRUE(ReadMvfont("fixture", file.data(), file.size(), read));
  EXPECT_EQ(read.lineHeight, 12);
  EXPECT_EQ(read.firstCode, 'A');
  EXPECT_EQ(read.endCode, 'C');
  EXPECT_EQ(read.spaceAdvance, 4);
  ASSERT_EQ(read.glyphs.size(), 2u);
  const MVFontGlyph& readA = read.glyphs[0];
  EXPECT_EQ((std::vector<int>{readA.sourceX, readA.sourceY, readA.width, readA.height, readA.xOffset,
                              readA.yOffset, readA.Advance()}),
            (std::vector<int>{1, 2, 3, 4, -1, 5, 6}));
  EXPECT_EQ(read.glyphs[1].sourceX, 7);
  // B's stored advance of 0 falls back to its width of 2.
  EXPECT_EQ(read.glyphs[1].Advance(), 2) << "advance 0 means the width";
  ASSERT_EQ(read.kerning.size(), 1u);
  EXPECT_EQ(read.kerning[0].first, 'A');
  EXPECT_EQ(read.kerning[0].second, 'B');
  EXPECT_EQ(read.kerning[0].amount, -3);
  ASSERT_EQ(read.colors.size(), 1u);
  EXPECT_EQ(read.colors[0].color, 0xFF000000u);
  EXPECT_EQ(read.colors[0].code, '1');
  // The texture is a pointer into the given buffer at 230, not a copy, so the buffer must outlive
  // the result; its size is everything after the tables.
  EXPECT_EQ(read.texture, file.data() + 230);
  EXPECT_EQ(read.textureSize, file.size() - 230);
}

TEST(MvfontFile, AColourEntrysAlphaByteIsCleared) {
  Bytes file = TwoGlyphFile();
  // Byte 222 is the colour's lowest byte; 0x80 there would read 0xFF000080, and the reader masks
  // it back to 0xFF000000.
  file[222] = 0x80;  // the entry's alpha byte
  MvfontFile read;
  ASSERT_TRUE(ReadMvfont("fixture", file.data(), file.size(), read));
  EXPECT_EQ(read.colors[0].color, 0xFF000000u);
}

TEST(MvfontFile, MalformedFilesAreRefusedWithALogLine) {
  // cut truncates the copy; put16 overwrites a little-endian 16-bit header field, so put16(24, -1)
  // stores 0xFF 0xFF.
  const auto cut = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
  const auto put16 = [](size_t offset, int16_t value) {
    return [=](Bytes& b) {
      b[offset] = static_cast<uint8_t>(value);
      b[offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    };
  };
  // put16(20, 0x7FFF) claims 32702 glyphs, far beyond the file; cut(220) ends inside the kerning
  // pair at 216; cut(230) keeps every table but leaves no texture.
  const struct {
    const char* what;
    std::function<void(Bytes&)> plant;
  } cases[] = {
      {"empty", cut(0)},
      {"header cut short", cut(151)},
      {"not the magic", [](Bytes& b) { b[5] = 'X'; }},
      {"end code below the first code", put16(20, 64)},
      {"negative colour-code count", put16(24, -1)},
      {"negative kerning count", put16(26, -2)},
      {"glyph table past the end", put16(20, 0x7FFF)},
      {"colour table past the end", put16(24, 0x7FFF)},
      {"nothing after the tables", cut(230)},
      {"tables cut short", cut(220)},
  };
  // Each case damages a fresh copy and captures its own log, so one case's line cannot satisfy
  // another's check.
  for (const auto& c : cases) {
    Bytes bytes = TwoGlyphFile();
    c.plant(bytes);
    LogCapture log;
    MvfontFile read;
    EXPECT_FALSE(ReadMvfont("fixture", bytes.data(), bytes.size(), read)) << c.what;
    EXPECT_TRUE(log.Contains("Font fixture: ")) << c.what;
  }
}

// What a font file can hold at most, by its header, tables and texture header: what a packed
// font may unpack to.
TEST(MvfontFile, TheHeadersTellTheMostBytesAFileHolds) {
  const Bytes file = TwoGlyphFile();
  EXPECT_EQ(MvfontMostFileBytes(file.data(), file.size()), file.size());
  // The font header, its tables and the texture's header are enough, since the texture header
  // gives the texture's full size.
  EXPECT_EQ(MvfontMostFileBytes(file.data(), 230 + kMvtxtrHeaderSize), file.size()) << "the headers tell";
  const Bytes box = WriteMvfont(BoxFont());
  EXPECT_EQ(MvfontMostFileBytes(box.data(), box.size()), box.size());

  // 0 means the head is already refused; kUnpackLimitUnknown means too few bytes have arrived to
  // tell. 300 bytes hold only 70 of the texture, 200 end inside the glyph table, 100 inside the
  // header.
  const uint64_t unknown = kUnpackLimitUnknown;
  Bytes textureLies = file;
  // A wrong byte at 230 spoils the embedded texture's magic, and an end code of 64 falls below the
  // first code.
  textureLies[230] = 'X';
  Bytes codesLie = file;
  codesLie[20] = 64;
  const struct {
    const char* what;
    Bytes head;
    uint64_t most;
  } cases[] = {
      {"not a font", Bytes(300, 0), 0},
      {"a header the reader refuses", codesLie, 0},
      {"a glyph texture that is not one", textureLies, 0},
      {"the texture header not all there yet", Bytes(file.begin(), file.begin() + 300), unknown},
      {"the tables not all there yet", Bytes(file.begin(), file.begin() + 200), unknown},
      {"the header not all there yet", Bytes(file.begin(), file.begin() + 100), unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MvfontMostFileBytes(c.head.data(), c.head.size()), c.most) << c.what;
  }
}
