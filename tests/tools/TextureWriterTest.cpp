/*
 * Round-trips WriteMvtxtr output through ReadMvtxtr to check that each mip level holds the means
 * of the level above. A second test passes the output through WriteMvpack and MvpackUnpack to
 * check that the packed form gives back the texture bytes unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TextureWriter.h"
#include "file/Mvpack.h"
#include "graphics/Mvtxtr.h"

using Bytes = std::vector<uint8_t>;

TEST(TextureWriter, MipLevelsAreTheMeansOfTheLevelAbove) {
  // A 4 x 2 RGBA picture: the top row's channels are 0, 40, 80, 120 across, the bottom row's 200.
  TextureImage image;
  image.width = 4;
  image.height = 2;
  for (const uint8_t value : {0, 40, 80, 120, 200, 200, 200, 200}) {
    // Each value fills all four channels of one pixel, taken row by row.
    image.pixels.insert(image.pixels.end(), 4, value);
  }
  const Bytes bytes = WriteMvtxtr(image, true);
  MvtxtrFile file;
  ASSERT_TRUE(ReadMvtxtr(bytes.data(), bytes.size(), file));
  EXPECT_TRUE(file.usesAlpha);
  ASSERT_EQ(file.levels.size(), 3u);
  // Level 1 is 2 x 1. The left pixel is the mean of 0, 40, 200, 200 = 110, and the right is the
  // mean of 80, 120, 200, 200 = 150.
  EXPECT_EQ(MvtxtrLevelPixels(file, file.levels[1]), (Bytes{110, 110, 110, 110, 150, 150, 150, 150}));
  // Level 2 is the single pixel (110 + 150) / 2 = 130, so the chain ends at three levels.
  EXPECT_EQ(MvtxtrLevelPixels(file, file.levels[2]), (Bytes{130, 130, 130, 130}));
}

TEST(TextureWriter, APackedFileUnpacksToTheTextureFile) {
  TextureImage image;
  image.width = 5;
  image.height = 3;
  image.channels = 3;
  // 5 x 3 pixels x 3 channels = 45 bytes, every one of them 7.
  image.pixels.assign(45, 7);
  const Bytes texture = WriteMvtxtr(image, false);
  const Bytes packed = WriteMvpack(texture);
  ASSERT_TRUE(IsMvpack(packed.data(), packed.size()));
  int32_t unpackedSize = 0;
  const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(packed.data(), packed.size(), &unpackedSize);
  ASSERT_NE(unpacked, nullptr);
  // The unpackedSize bytes must equal the written texture byte for byte.
  EXPECT_EQ(Bytes(unpacked.get(), unpacked.get() + unpackedSize), texture);
}
