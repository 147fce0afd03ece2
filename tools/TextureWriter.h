#pragma once

#include <cstdint>
#include <vector>

// Writes the framework's texture files (graphics/Mvtxtr.h) and MVPACK containers
// (file/Mvpack.h). The texture packer uses it, and the tests make their fixtures with it.

// A picture as image files hold it: rows from the top down, R, G, B (and A) bytes per pixel.
struct TextureImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 4;  // 4: RGBA, 3: RGB
  std::vector<uint8_t> pixels;
};

// An MVTXTR file of 8-bit channels (alpha when the picture has four channels): the texture is
// the picture padded with zeros to powers of two, rows stored bottom-up, the picture in the
// first columns of the last rows. With mips every further level down to 1 x 1 follows, each
// pixel the mean of the 2 x 2 pixels above it.
std::vector<uint8_t> WriteMvtxtr(const TextureImage& image, bool withMips);

// The data as an MVPACK container: the 32-byte header, then the zlib stream.
std::vector<uint8_t> WriteMvpack(const std::vector<uint8_t>& data);
