/*
 * Builds texture inputs by hand: solid-colour images, and a one-level MVTXTR file whose fields sit
 * at fixed byte offsets.
 */
#include "support/TextureFixture.h"

#include <algorithm>
#include <cstring>

TextureImage SolidImage(int32_t width, int32_t height, uint32_t rgba, int32_t channels) {
  TextureImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  for (int32_t i = 0; i < width * height; ++i) {
    for (int32_t channel = 0; channel < channels; ++channel) {
      // Channel 0 takes the top byte. 0x11223344 with three channels gives 11 22 33 per pixel, and
      // the alpha byte is never read.
      image.pixels.push_back(static_cast<uint8_t>(rgba >> (24 - 8 * channel)));
    }
  }
  return image;
}

std::vector<uint8_t> OneLevelTextureFile(int32_t width, int32_t height, int32_t pixelFormat, bool usesAlpha,
                                         const std::vector<uint8_t>& levelBytes) {
  constexpr size_t kLevelData = 124;
  // The file is zero-filled, so every field not written here reads 0, and level data starts at
  // byte 124.
  std::vector<uint8_t> file(kLevelData + levelBytes.size(), 0);
  // Six magic bytes; bytes 6 and 7 stay zero.
  std::memcpy(file.data(), "MVTXTR", 6);
  PutI32(file, 8, height);
  PutI32(file, 12, width);
  PutI32(file, 16, pixelFormat);
  PutI32(file, 20, height);
  PutI32(file, 24, width);
  file[28] = usesAlpha ? 1 : 0;
  PutI32(file, 32, 1);
  PutI32(file, 100, height);
  PutI32(file, 104, width);
  PutI32(file, 108, static_cast<int32_t>(levelBytes.size()));
  std::copy(levelBytes.begin(), levelBytes.end(), file.begin() + kLevelData);
  return file;
}

void PutI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  // memcpy copies the value in the host's byte order, and offset + 4 has to lie within bytes.
  std::memcpy(&bytes[offset], &value, sizeof value);
}
