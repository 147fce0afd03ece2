/*
 * Checks the texture reader and writer against a hand-laid 3 x 2 RGB texture, then against
 * corrupted copies, 4-bit pixels, exact level sizes per format and the most bytes a header allows.
 * A file is a 100-byte header followed, for each mip level, by a record of height, width and data
 * size, 12 bytes not read, then the data, so data starts 24 bytes after its record. ReadMvtxtr
 * fills MvtxtrFile with pointers into the given bytes, MvtxtrLevelPixels turns a level into plain
 * 8-bit channels, and refusals log a line starting with MVTXTR.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/Mvtxtr.h"
#include "support/LogCapture.h"
#include "support/TextureFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 3 x 2 RGB picture, rows top-down: 1..9, then 10..18.
TextureImage ThreeByTwoRgb() {
  TextureImage image;
  image.width = 3;
  image.height = 2;
  image.channels = 3;
  for (uint8_t value = 1; value <= 18; ++value) {
    image.pixels.push_back(value);
  }
  return image;
}

// The same picture's file, by hand: a 4 x 2 texture, rows bottom-up, a padding pixel per row.
Bytes ThreeByTwoRgbFile() {
  // The texture is 4 wide for a 3-wide image, so each row carries one padding pixel and the level
  // holds 4 x 2 x 3 = 24 bytes.
  Bytes file = {'M',  'V',  'T', 'X', 'T', 'R', 0, 0,  // magic, 2 bytes not read
                2,    0,    0,   0,                    // 8: texture height
                4,    0,    0,   0,                    // 12: texture width
                0x01, 0x14, 0,   0,                    // 16: pixel format 5121
                2,    0,    0,   0,                    // 20: image height
                3,    0,    0,   0,                    // 24: image width
                0,    0,    0,   0,                    // 28: uses alpha, 3 bytes not read
                1,    0,    0,   0};                   // 32: mip level count
  file.resize(100, 0);                                 // 36: 64 bytes not read
  // Rows are stored bottom-up, so the image's second row, 10 to 18, comes first at 124, each row
  // followed by three zero bytes of padding.
  const Bytes level = {2,  0,  0,  0,                  // 100: level height
                       4,  0,  0,  0,                  // 104: level width
                       24, 0,  0,  0,                  // 108: data size
                       0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 0, 0,
                       10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,   // 124: the picture's bottom row
                       1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0};  // then its top row
  file.insert(file.end(), level.begin(), level.end());
  return file;
}

}  // namespace

TEST(Mvtxtr, TheWriterAndTheReaderAgreeWithTheFileLayout) {
  const Bytes file = ThreeByTwoRgbFile();
  EXPECT_EQ(WriteMvtxtr(ThreeByTwoRgb(), false), file);

  MvtxtrFile read;
  ASSERT_TRUE(ReadMvtxtr(file.data(), file.size(), read));
  EXPECT_EQ(read.textureWidth, 4);
  EXPECT_EQ(read.textureHeight, 2);
  EXPECT_EQ(read.imageWidth, 3);
  EXPECT_EQ(read.imageHeight, 2);
  EXPECT_EQ(read.pixelFormat, MVTXTR_FORMAT_8BIT);
  EXPECT_FALSE(read.usesAlpha);
  ASSERT_EQ(read.levels.size(), 1u);
  EXPECT_EQ(read.levels[0].width, 4);
  EXPECT_EQ(read.levels[0].height, 2);
  EXPECT_EQ(read.levels[0].size, 24);
  EXPECT_EQ(read.levels[0].data, file.data() + 124);
  // For 8-bit data MvtxtrLevelPixels returns the level's bytes as stored, padding and bottom-up
  // order included.
  EXPECT_EQ(MvtxtrLevelPixels(read, read.levels[0]), Bytes(file.begin() + 124, file.end()));
}

TEST(Mvtxtr, MalformedFilesAreRefusedWithALogLine) {
  // A 4 x 2 RGBA picture with its mip levels: records at 100, 156 and 188; 216 bytes.
  const Bytes valid = WriteMvtxtr(SolidImage(4, 2, 0x10203040), true);
  // Levels of 4 x 2, 2 x 1 and 1 x 1 at 4 bytes per pixel hold 32, 8 and 4 bytes, each after a
  // 24-byte record: 100 + 56 + 32 + 28 = 216.
  ASSERT_EQ(valid.size(), 216u);
  MvtxtrFile file;
  ASSERT_TRUE(ReadMvtxtr(valid.data(), valid.size(), file));
  ASSERT_EQ(file.levels.size(), 3u);

  const auto cut = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
  const auto put = [](size_t offset, int32_t value) { return [=](Bytes& b) { PutI32(b, offset, value); }; };
  // Offsets 104, 108 and 160 are fields of level 0's and level 1's records; a 4 x 2 chain has
  // three levels, so 4 is one too many; 4444 would need 16 bytes for level 0 and clearing the
  // alpha flag at 28 would need 24, but 32 are there.
  const struct {
    const char* what;
    std::function<void(Bytes&)> plant;
  } cases[] = {
      {"empty", cut(0)},
      {"only the magic", cut(6)},
      {"header cut short", cut(99)},
      {"level record cut short", cut(110)},
      {"level data cut short", cut(150)},
      {"last level cut short", cut(215)},
      {"not the magic", [](Bytes& b) { b[0] = 'X'; }},
      {"zero texture width", put(12, 0)},
      {"negative texture height", put(8, -2)},
      {"huge texture width", put(12, 1 << 20)},
      {"image wider than its texture", put(24, 5)},
      {"image taller than its texture", put(20, 3)},
      {"zero image height", put(20, 0)},
      {"negative image width", put(24, -1)},
      {"no levels", put(32, 0)},
      {"negative level count", put(32, -1)},
      {"more levels than a mip chain", put(32, 4)},
      {"huge level count", put(32, 0x7FFFFFFF)},
      {"level 0 narrower than the texture", put(104, 2)},
      {"level 1 not half of level 0", put(160, 4)},
      {"negative data size", put(108, -1)},
      {"huge data size", put(108, 0x7FFFFFFF)},
      {"data size not width x height x 4", put(108, 28)},
      {"4444 format with 8-bit sized data", put(16, MVTXTR_FORMAT_4444)},
      {"RGB flag with RGBA sized data", [](Bytes& b) { b[28] = 0; }},
  };
  // Each case damages its own copy of the valid bytes and captures its own log.
  for (const auto& c : cases) {
    Bytes bytes = valid;
    c.plant(bytes);
    LogCapture log;
    EXPECT_FALSE(ReadMvtxtr(bytes.data(), bytes.size(), file)) << c.what;
    EXPECT_TRUE(log.Contains("MVTXTR: ")) << c.what;
  }
}

TEST(Mvtxtr, FourBitChannelsExpandToEightBits) {
  // Pixels 0xF08F and 0x4321: R in the highest nibble, alpha in the lowest.
  const Bytes bytes = OneLevelTextureFile(2, 1, MVTXTR_FORMAT_4444, true, {0x8F, 0xF0, 0x21, 0x43});
  MvtxtrFile file;
  ASSERT_TRUE(ReadMvtxtr(bytes.data(), bytes.size(), file));
  // Each little-endian byte pair is one pixel and each nibble n becomes n x 17, so 0xF08F gives
  // 255, 0, 136, 255 and 0x4321 gives 68, 51, 34, 17.
  EXPECT_EQ(MvtxtrLevelPixels(file, file.levels[0]), (Bytes{255, 0, 136, 255, 68, 51, 34, 17}));

  const Bytes opaque = OneLevelTextureFile(2, 1, MVTXTR_FORMAT_4444, false, {0x8F, 0xF0, 0x21, 0x43});
  ASSERT_TRUE(ReadMvtxtr(opaque.data(), opaque.size(), file));
  // Without the alpha flag the lowest nibble is dropped and each pixel yields three bytes.
  EXPECT_EQ(MvtxtrLevelPixels(file, file.levels[0]), (Bytes{255, 0, 136, 68, 51, 34}));
}

// Raw and PVRTC levels hold exactly their pixels' bytes; only a JPEG stream's size is free.
TEST(Mvtxtr, LevelsHoldExactlyTheirBytesSaveJpegStreams) {
  // PVRTC data counts 8-byte blocks, at least 2 x 2 of them: 4-bit blocks cover 4 x 4 pixels and
  // 2-bit blocks 8 x 4, so 16 x 16 takes 16 blocks (128 bytes) or 8 (64). Under the JPEG format,
  // data starting 0xFF 0xD8 is taken at any size; other data must be exactly width x height x 3
  // raw bytes.
  const struct {
    const char* what;
    int32_t side;
    int32_t format;
    Bytes level;
    bool reads;
  } cases[] = {
      {"PVRTC of 4 bits, 1 x 1: 2 x 2 blocks", 1, MVTXTR_FORMAT_PVRTC_RGBA4, Bytes(32, 0), true},
      {"PVRTC of 4 bits, cut short", 1, MVTXTR_FORMAT_PVRTC_RGBA4, Bytes(5, 0), false},
      {"PVRTC of 4 bits, 16 x 16: 4 x 4 blocks", 16, MVTXTR_FORMAT_PVRTC_RGB4, Bytes(128, 0), true},
      {"PVRTC of 2 bits, 16 x 16: 2 x 4 blocks", 16, MVTXTR_FORMAT_PVRTC_RGBA2, Bytes(64, 0), true},
      {"PVRTC of 2 bits, 16 x 16, one byte more", 16, MVTXTR_FORMAT_PVRTC_RGB2, Bytes(65, 0), false},
      {"PVRTC of 16384 x 16384 in 124 bytes", 16384, MVTXTR_FORMAT_PVRTC_RGBA4, Bytes(), false},
      {"a JPEG stream", 1, MVTXTR_FORMAT_JPEG, {0xFF, 0xD8, 0xFF, 0xE0, 0}, true},
      {"raw RGB of the JPEG format", 1, MVTXTR_FORMAT_JPEG, {1, 2, 3}, true},
      {"raw RGB of the JPEG format, one byte more", 1, MVTXTR_FORMAT_JPEG, {1, 2, 3, 4}, false},
  };
  for (const auto& c : cases) {
    const Bytes bytes = OneLevelTextureFile(c.side, c.side, c.format, true, c.level);
    MvtxtrFile file;
    LogCapture log;
    EXPECT_EQ(ReadMvtxtr(bytes.data(), bytes.size(), file), c.reads) << c.what;
    // A refused case must log level 0's size mismatch, and an accepted one must not.
    EXPECT_EQ(log.Contains("MVTXTR: level 0 holds"), !c.reads) << c.what;
  }
}

// What a texture file can hold at most, by its header alone: what a packed texture may unpack to.
TEST(Mvtxtr, TheHeaderTellsTheMostBytesAFileHolds) {
  for (const Bytes& file : {ThreeByTwoRgbFile(), WriteMvtxtr(SolidImage(4, 2, 0x10203040), true),
                            WriteMvtxtr(SolidImage(5, 3, 0x102030, 3), true),
                            OneLevelTextureFile(2, 1, MVTXTR_FORMAT_4444, true, {0x8F, 0xF0, 0x21, 0x43}),
                            OneLevelTextureFile(16, 16, MVTXTR_FORMAT_PVRTC_RGBA2, true, Bytes(64, 0))}) {
    EXPECT_EQ(MvtxtrMostFileBytes(file.data(), file.size()), file.size());
    // Even from kMvtxtrHeaderSize bytes alone the total comes out, for multi-level, RGB, 4444 and
    // PVRTC files alike.
    EXPECT_EQ(MvtxtrMostFileBytes(file.data(), kMvtxtrHeaderSize), file.size()) << "the header alone tells";
  }
  const Bytes huge = OneLevelTextureFile(16384, 16384, MVTXTR_FORMAT_8BIT, true, Bytes());
  // 16384 x 16384 pixels at 4 bytes each is 2^30 bytes, after 124 bytes of header and level
  // record.
  EXPECT_EQ(MvtxtrMostFileBytes(huge.data(), huge.size()), 124u + (1u << 30));
  const Bytes jpeg = OneLevelTextureFile(4, 4, MVTXTR_FORMAT_JPEG, true, {0xFF, 0xD8});
  // A JPEG level is bounded by raw RGB: 4 x 4 x 3 = 48 bytes.
  EXPECT_EQ(MvtxtrMostFileBytes(jpeg.data(), jpeg.size()), 124u + 4 * 4 * 3) << "held to raw RGB";

  const uint64_t unknown = kUnpackLimitUnknown;
  const Bytes valid = ThreeByTwoRgbFile();
  Bytes zeroWidth = valid;
  PutI32(zeroWidth, 12, 0);
  // 0 means refused with a log line; kUnpackLimitUnknown means too few bytes: 99 is one short of
  // the header, and two bytes cannot show the whole magic.
  const struct {
    const char* what;
    Bytes head;
    uint64_t most;
    const char* logged;
  } cases[] = {
      {"not a texture", Bytes(100, 0), 0, "MVTXTR: not a texture file"},
      {"a header the reader refuses", zeroWidth, 0, "MVTXTR: texture size 0 x 2 out of range"},
      {"the header not all there yet", Bytes(valid.begin(), valid.begin() + 99), unknown, nullptr},
      {"too little to tell", {'M', 'V'}, unknown, nullptr},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(MvtxtrMostFileBytes(c.head.data(), c.head.size()), c.most) << c.what;
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    }
  }
}
