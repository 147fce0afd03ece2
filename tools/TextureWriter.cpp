/*
 * Builds MVTXTR texture files and MVPACK containers as byte vectors. WriteMvtxtr pads and flips
 * the picture into level 0 with PaddedTexture, then derives each smaller mip from the level before
 * it with HalfLevel. It writes the header and appends every level through AppendLevel. WriteMvpack
 * puts a zlib stream behind its header, and PutI32 stores each integer in host byte order.
 */
#include "TextureWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/ScalarMath.h"
#include "file/Mvpack.h"
#include "graphics/Mvtxtr.h"

namespace {

constexpr char kMvtxtrMagic[] = "MVTXTR";
constexpr char kMvpackMagic[] = "MVPACK";

// Copies the value's four bytes as they lie in memory, so out must already reach offset + 4; every
// caller sizes the vector first.
void PutI32(std::vector<uint8_t>& out, size_t offset, int32_t value) { std::memcpy(&out[offset], &value, 4); }

struct Level {
  int32_t width;
  int32_t height;
  std::vector<uint8_t> pixels;
};

// Level 0: the picture in the lower-left corner of a zeroed power-of-two texture, rows bottom-up.
Level PaddedTexture(const TextureImage& image) {
  Level level{NextPowerOfTwo(image.width), NextPowerOfTwo(image.height), {}};
  const size_t channels = static_cast<size_t>(image.channels);
  level.pixels.assign(static_cast<size_t>(level.width) * level.height * channels, 0);
  const size_t rowBytes = static_cast<size_t>(image.width) * channels;
  for (int32_t row = 0; row < image.height; ++row) {
    // Row order flips: for a 3-row picture in a 4-row texture, picture row 0 lands in texture row
    // 3 and row 2 in row 1, while row 0 stays zero.
    const size_t target = static_cast<size_t>(level.height - 1 - row) * level.width * channels;
    std::memcpy(&level.pixels[target], &image.pixels[static_cast<size_t>(row) * rowBytes], rowBytes);
  }
  return level;
}

// The next mip level: each pixel the mean of the (up to) 2 x 2 pixels it covers.
Level HalfLevel(const Level& above, size_t channels) {
  Level level{std::max(1, above.width / 2), std::max(1, above.height / 2), {}};
  level.pixels.resize(static_cast<size_t>(level.width) * level.height * channels);
  // A side that is already 1 pixel is not halved, so only the other axis is averaged; a 4 x 1
  // level becomes 2 x 1 from pairs.
  const int32_t stepX = above.width > 1 ? 2 : 1;
  const int32_t stepY = above.height > 1 ? 2 : 1;
  for (int32_t y = 0; y < level.height; ++y) {
    for (int32_t x = 0; x < level.width; ++x) {
      for (size_t c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (int32_t dy = 0; dy < stepY; ++dy) {
          for (int32_t dx = 0; dx < stepX; ++dx) {
            const size_t pixel = static_cast<size_t>(y * stepY + dy) * above.width + x * stepX + dx;
            sum += above.pixels[pixel * channels + c];
          }
        }
        // Rounds the mean to the nearest value: pixels 3 and 4 give (7 + 1) / 2 = 4.
        const uint32_t count = static_cast<uint32_t>(stepX * stepY);
        level.pixels[(static_cast<size_t>(y) * level.width + x) * channels + c] =
            static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return level;
}

void AppendLevel(std::vector<uint8_t>& file, const Level& level) {
  const size_t record = file.size();
  file.resize(record + kMvtxtrLevelHeaderSize, 0);
  PutI32(file, record, level.height);
  PutI32(file, record + 4, level.width);
  PutI32(file, record + 8, static_cast<int32_t>(level.pixels.size()));
  file.insert(file.end(), level.pixels.begin(), level.pixels.end());
}

}  // namespace

std::vector<uint8_t> WriteMvtxtr(const TextureImage& image, bool withMips) {
  std::vector<Level> levels{PaddedTexture(image)};
  // Halves until both sides are 1. An 8 x 2 texture gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1, which is
  // four levels.
  while (withMips && (levels.back().width > 1 || levels.back().height > 1)) {
    levels.push_back(HalfLevel(levels.back(), static_cast<size_t>(image.channels)));
  }
  std::vector<uint8_t> file(kMvtxtrHeaderSize, 0);
  std::memcpy(file.data(), kMvtxtrMagic, sizeof kMvtxtrMagic - 1);
  PutI32(file, 8, levels[0].height);
  PutI32(file, 12, levels[0].width);
  PutI32(file, 16, MVTXTR_FORMAT_8BIT);
  // Records the unpadded picture size beside the padded one.
  PutI32(file, 20, image.height);
  PutI32(file, 24, image.width);
  // Byte 28 flags alpha: it is 1 only for four channels.
  file[28] = image.channels == 4 ? 1 : 0;
  PutI32(file, 32, static_cast<int32_t>(levels.size()));
  for (const Level& level : levels) {
    AppendLevel(file, level);
  }
  return file;
}

std::vector<uint8_t> WriteMvpack(const std::vector<uint8_t>& data) {
  uLongf streamSize = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> container(kMvpackHeaderSize + streamSize, 0);
  // compressBound gives the largest stream compress2 can make; compress2 lowers streamSize to what
  // it wrote, and the resize trims the rest.
  compress2(&container[kMvpackHeaderSize], &streamSize, data.data(), static_cast<uLong>(data.size()),
            Z_BEST_COMPRESSION);
  container.resize(kMvpackHeaderSize + streamSize);
  std::memcpy(container.data(), kMvpackMagic, sizeof kMvpackMagic - 1);
  PutI32(container, 8, static_cast<int32_t>(streamSize));
  PutI32(container, 12, static_cast<int32_t>(data.size()));
  return container;
}
