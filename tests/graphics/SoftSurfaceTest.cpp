/*
 * Checks that SoftSurface, an in-memory pixel buffer, saves BMPs, premultiplies alpha, loads
 * texture files from memory, refuses unreadable data, sizes blanks and counts its bytes with the
 * app. The helpers read a saved file back, pull little-endian fields out of it, and copy a
 * surface's pixels as pitch times height bytes, row padding included. LogCapture checks the exact
 * lines each failure logs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "file/FileFunctions.h"
#include "graphics/DrawingState.h"
#include "graphics/Mvtxtr.h"
#include "graphics/SoftSurface.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives an empty vector for any result other than kRead, so a test can show a failed save wrote
// nothing just by checking for emptiness.
Bytes ReadFile(const std::string& path) {
  std::unique_ptr<uint8_t[]> buffer;
  int32_t size = 0;
  if (ReadWholeFile(path, buffer, size) != FileReadResult::kRead) {
    return {};
  }
  return Bytes(buffer.get(), buffer.get() + size);
}

// memcpy allows unaligned offsets, and the value comes out in host byte order, which matches BMP's
// little-endian fields on a little-endian host. Nothing checks bounds, so callers assert the file
// size before reading fields.
uint32_t U32At(const Bytes& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[offset], sizeof value);
  return value;
}

Bytes PixelsOf(const SoftSurface& soft) {
  const size_t size = static_cast<size_t>(soft.GetPitch()) * soft.GetHeight();
  return Bytes(soft.GetPixels(), soft.GetPixels() + size);
}

bool LoadFile(SoftSurface& soft, const Bytes& file) {
  return soft.LoadImageFromMemory(file.data(), file.size());
}

}  // namespace

// 3 x 2 RGB gives 9 bytes a row, padded to 12, so 24 bytes of pixels follow the 54-byte header: 78
// bytes in all.
TEST(SoftSurface, SavesRgbAsA24BitBmpWithRowsPaddedToFourBytes) {
  InitTestApp();
  SoftSurface soft;
  ASSERT_TRUE(soft.CreateBlank(3, 2, SoftSurface::TYPE_RGB));
  for (int i = 0; i < 18; ++i) {
    soft.GetPixels()[i] = static_cast<uint8_t>(i + 1);
  }
  const FixtureFile bmp(FixturePath("soft.bmp"), Bytes());
  ASSERT_TRUE(soft.SaveAsBMP(bmp.Path()));
  const Bytes bytes = ReadFile(bmp.Path());
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(U32At(bytes, 2), 0u) << "the file size is not filled in";
  EXPECT_EQ(U32At(bytes, 10), 54u);
  EXPECT_EQ(U32At(bytes, 14), 40u);
  EXPECT_EQ(U32At(bytes, 18), 3u);
  EXPECT_EQ(U32At(bytes, 22), 2u);
  EXPECT_EQ(U32At(bytes, 26), 1u | 24u << 16) << "one plane, 24 bits";
  EXPECT_EQ(Bytes(bytes.begin() + 30, bytes.begin() + 54), Bytes(24, 0));
  // Each pixel's channels are reversed, so 1, 2, 3 becomes 3, 2, 1. Soft row 0 is written first,
  // and each row is followed by three zero bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()),
            (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0, 12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));
}

TEST(SoftSurface, SavesRgbaAs32BitBmpAndRefusesSurfacesWithoutPixels) {
  InitTestApp();
  SoftSurface soft;
  ASSERT_TRUE(soft.CreateBlank(1, 1, SoftSurface::TYPE_RGBA));
  std::memcpy(soft.GetPixels(), "\x01\x02\x03\x04", 4);
  const FixtureFile bmp(FixturePath("soft.bmp"), Bytes());
  ASSERT_TRUE(soft.SaveAsBMP(bmp.Path()));
  const Bytes bytes = ReadFile(bmp.Path());
  // One 4-byte pixel needs no padding, so the file is 54 + 4 = 58 bytes. Offset 28 holds the bit
  // count, and alpha stays last after the reversed colour channels.
  ASSERT_EQ(bytes.size(), 58u);
  EXPECT_EQ(bytes[28], 32);
  EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()), (Bytes{3, 2, 1, 4}));

  SoftSurface empty;
  // Removing the file first lets the empty read below prove the refused save wrote nothing.
  std::remove(bmp.Path().c_str());
  LogCapture log;
  EXPECT_FALSE(empty.SaveAsBMP(bmp.Path()));
  EXPECT_TRUE(log.Contains("ERROR: Can only save bmps for RGB and RGBA formats, not 8 bit stuff."));
  EXPECT_TRUE(ReadFile(bmp.Path()).empty());
}

TEST(SoftSurface, PremultiplyingScalesTheColourByAlpha) {
  SoftSurface soft;
  ASSERT_TRUE(soft.CreateBlank(1, 1, SoftSurface::TYPE_RGBA));
  std::memcpy(soft.GetPixels(), "\xC8\x64\x32\x80", 4);  // (200, 100, 50, 128)
  // Each colour channel is scaled by alpha 128, about half: 200, 100 and 50 become 100, 50 and 25,
  // while alpha is unchanged.
  soft.PremultiplyAlpha();
  EXPECT_EQ(PixelsOf(soft), (Bytes{100, 50, 25, 128}));
  EXPECT_TRUE(soft.IsPremultiplied());

  InitTestApp();
  LogCapture log;
  PremultiplyPixels(nullptr, 4);
  EXPECT_TRUE(log.Contains("Can't premult, it's null"));
}

TEST(SoftSurface, EveryLoadPremultipliesItsOwnPixels) {
  InitTestApp();
  // 0xC8643280 and 0x6432C880 are (200, 100, 50, 128) and (100, 50, 200, 128), written without mip
  // levels.
  const Bytes first = WriteMvtxtr(SolidImage(1, 1, 0xC8643280), false);
  const Bytes second = WriteMvtxtr(SolidImage(1, 1, 0x6432C880), false);
  SoftSurface soft;
  ASSERT_TRUE(LoadFile(soft, first));
  EXPECT_EQ(PixelsOf(soft), (Bytes{100, 50, 25, 128}));
  // A second load into the same surface must premultiply the new pixels as well, giving 50, 25,
  // 100.
  ASSERT_TRUE(LoadFile(soft, second));
  EXPECT_EQ(PixelsOf(soft), (Bytes{50, 25, 100, 128})) << "the second file's pixels are premultiplied too";

  SoftSurface kept;
  // The flag is set before the load, so the raw bytes stay and the surface is not marked
  // premultiplied.
  kept.SetPremultiplyOnLoad(false);
  ASSERT_TRUE(LoadFile(kept, first));
  EXPECT_EQ(PixelsOf(kept), (Bytes{200, 100, 50, 128}));
  EXPECT_FALSE(kept.IsPremultiplied());
}

TEST(SoftSurface, LoadsTheTextureSizedLevelZeroOfATextureFile) {
  InitTestApp();
  SoftSurface soft;
  // A three-channel 3 x 2 picture loads as its texture-sized 4 x 2 level 0, while the image width
  // and height keep 3 x 2.
  ASSERT_TRUE(LoadFile(soft, WriteMvtxtr(SolidImage(3, 2, 0x0A141E00, 3), true)));
  EXPECT_EQ(soft.GetType(), SoftSurface::TYPE_RGB);
  EXPECT_EQ(soft.GetWidth(), 4);
  EXPECT_EQ(soft.GetHeight(), 2);
  EXPECT_EQ(soft.GetImageWidth(), 3);
  EXPECT_EQ(soft.GetImageHeight(), 2);
  // Pitch is 4 texels times 3 bytes, and each row's fourth texel is zero padding.
  EXPECT_EQ(soft.GetPitch(), 12);
  EXPECT_EQ(PixelsOf(soft), (Bytes{10, 20, 30, 10, 20, 30, 10, 20, 30, 0, 0, 0,  // the padding column
                                   10, 20, 30, 10, 20, 30, 10, 20, 30, 0, 0, 0}));

  // 4-bit channels are expanded before they reach the pixels.
  ASSERT_TRUE(LoadFile(soft, OneLevelTextureFile(1, 1, MVTXTR_FORMAT_4444, true, {0xFF, 0xF0})));
  // The two bytes read as the little-endian value 0xF0FF. Its nibbles F, 0, F, F, each times 17,
  // give 255, 0, 255, 255.
  EXPECT_EQ(PixelsOf(soft), (Bytes{255, 0, 255, 255}));
}

TEST(SoftSurface, FilesWithoutReadablePixels) {
  InitTestApp();
  SoftSurface soft;
  // PVRTC loads nothing and succeeds.
  EXPECT_TRUE(LoadFile(soft, OneLevelTextureFile(8, 8, MVTXTR_FORMAT_PVRTC_RGBA4, true, Bytes(32, 0))));
  // PVRTC data is accepted but leaves no pixels, so the type stays TYPE_NONE.
  EXPECT_EQ(soft.GetType(), SoftSurface::TYPE_NONE);

  const struct {
    const char* what;
    Bytes data;
    std::vector<std::string> lines;
  } cases[] = {
      {"JPEG data",
       {0xFF, 0xD8, 0xFF, 0xE0},
       {"ERROR: Can't open .jpg files unless MV_JPG_SUPPORT is defined and",
        "ERROR: we're compiled with the LibJPeg files included."}},
      {"a JPEG level",
       OneLevelTextureFile(1, 1, MVTXTR_FORMAT_JPEG, false, {0xFF, 0xD8, 0}),
       {"ERROR: Can't open .jpg files", "(Failed to load jpg in SoftSurface)"}},
      {"a PNG file", {0x89, 'P', 'N', 'G'}, {"ERROR: Surface: Unknown file type"}},
      {"a cut texture file", Bytes{'M', 'V', 'T', 'X', 'T', 'R', 0, 0}, {"MVTXTR: the header is cut short"}},
  };
  for (const auto& c : cases) {
    // Each case starts from a 2 x 2 RGBA surface, so TYPE_NONE afterwards shows that a failed load
    // also drops the pixels held before it.
    ASSERT_TRUE(soft.CreateBlank(2, 2, SoftSurface::TYPE_RGBA));
    LogCapture log;
    EXPECT_FALSE(LoadFile(soft, c.data)) << c.what;
    EXPECT_EQ(soft.GetType(), SoftSurface::TYPE_NONE) << c.what;
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(log.Contains(line)) << c.what << ": " << line;
    }
  }
}

TEST(SoftSurface, TheFirstBlankSizeIsTheImageSize) {
  SoftSurface soft;
  ASSERT_TRUE(soft.CreateBlank(4, 4, SoftSurface::TYPE_RGBA));
  // The second blank is larger, but the image size recorded by the first call is kept.
  ASSERT_TRUE(soft.CreateBlank(8, 8, SoftSurface::TYPE_RGBA));
  EXPECT_EQ(soft.GetWidth(), 8);
  EXPECT_EQ(soft.GetImageWidth(), 4);
  EXPECT_EQ(soft.GetImageHeight(), 4);
  // A zero dimension is refused, and so is a height of 2^20 rows; after a refusal the surface
  // holds no pixels.
  EXPECT_FALSE(soft.CreateBlank(0, 8, SoftSurface::TYPE_RGBA));
  EXPECT_FALSE(soft.CreateBlank(8, 1 << 20, SoftSurface::TYPE_RGB));
  EXPECT_EQ(soft.GetType(), SoftSurface::TYPE_NONE);
}

TEST(SoftSurface, ItsBytesCountWhileItHoldsThem) {
  InitTestApp();
  const int32_t before = GetApp()->GetImageBytes();
  {
    SoftSurface soft;
    ASSERT_TRUE(soft.CreateBlank(4, 2, SoftSurface::TYPE_RGB));
    EXPECT_EQ(GetApp()->GetImageBytes(), before + 24);
    ASSERT_TRUE(soft.CreateBlank(2, 2, SoftSurface::TYPE_RGBA));
    // A new blank replaces the counted bytes with 2 x 2 x 4 = 16 rather than adding to the 4 x 2 x
    // 3 = 24 before it.
    EXPECT_EQ(GetApp()->GetImageBytes(), before + 16);
  }
  // Destroying the surface takes its bytes off the app's count.
  EXPECT_EQ(GetApp()->GetImageBytes(), before);
}
