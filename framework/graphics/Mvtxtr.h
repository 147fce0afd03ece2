#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file/UnpackLimit.h"

// The MVTXTR texture file (".mvtex"): a fixed header, then one record per mip level holding
// the pixels ready for the GPU. Little-endian:
//   0  6  "MVTXTR"            20 4  image height           32  4  mip level count
//   6  2  (not read)          24 4  image width            36 64  (not read)
//   8  4  texture height      28 1  uses alpha (non-zero)  100    level records, level 0 first
//   12 4  texture width       29 3  (not read)
//   16 4  pixel format
// Level record: 0 4 height, 4 4 width, 8 4 data size n, 12 12 (not read), 24 n pixel bytes;
// each record follows the previous one's data.
// Rows are stored from the bottom of the texture up; the picture fills the first image-width
// columns of the last image-height rows, so padding rows come first.

constexpr size_t kMvtxtrHeaderSize = 100;
constexpr size_t kMvtxtrLevelHeaderSize = 24;
// Texture sides above this are refused.
constexpr int32_t kMvtxtrMaxSide = 16384;

// The pixel formats (the numbers are OpenGL's); any unlisted value reads as 8-bit channels.
enum MvtxtrPixelFormat : int32_t {
  MVTXTR_FORMAT_8BIT = 5121,   // R, G, B, A bytes with alpha, else R, G, B
  MVTXTR_FORMAT_4444 = 32819,  // 16-bit pixels of four 4-bit channels, alpha in the lowest
  MVTXTR_FORMAT_PVRTC_RGB4 = 35840,
  MVTXTR_FORMAT_PVRTC_RGB2 = 35841,
  MVTXTR_FORMAT_PVRTC_RGBA4 = 35842,
  MVTXTR_FORMAT_PVRTC_RGBA2 = 35843,
  MVTXTR_FORMAT_JPEG = 20000000,  // a level is a JPEG stream (else raw R, G, B bytes)
};

struct MvtxtrLevel {
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* data = nullptr;  // inside the buffer that was read
  int32_t size = 0;
};

// The header fields and level records of a file that ReadMvtxtr accepted.
struct MvtxtrFile {
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  int32_t pixelFormat = MVTXTR_FORMAT_8BIT;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  bool usesAlpha = false;
  std::vector<MvtxtrLevel> levels;

  bool IsPvrtc() const;
  // Whether the level is a JPEG stream (its format is MVTXTR_FORMAT_JPEG and it starts so).
  bool IsJpegLevel(const MvtxtrLevel& level) const;
  // Bytes per pixel of the 8-bit channels MvtxtrLevelPixels gives: 4 with alpha, else 3
  // (3 for the JPEG format's raw levels); 0 for PVRTC.
  int32_t ChannelBytes() const;
};

// Whether the data begins with the "MVTXTR" magic.
bool IsMvtxtr(const uint8_t* data, size_t size);
// Whether the data begins with a JPEG stream's marker, FF D8.
bool IsJpegData(const uint8_t* data, size_t size);

// Reads a whole file of size bytes and checks every field against the end of the data and
// sane limits: texture sides 1 to kMvtxtrMaxSide, an image of at least 1 x 1 inside its
// texture, at least one level and no more than a full mip chain, each level half the size of
// the one before (level 0 the texture's size), raw pixel data of exactly width x height x
// bytes per pixel, and PVRTC data of exactly its blocks' bytes (blocks of 4 x 4 or, at 2 bits
// a pixel, 8 x 4 pixels, at least 2 x 2 blocks, 8 bytes each). False, with a log line naming
// the fault, when anything is wrong.
bool ReadMvtxtr(const uint8_t* data, size_t size, MvtxtrFile& file);

// The most bytes a texture file can hold, by its header: the header and each level's record
// with its pixels (a JPEG level held to raw pixels' bytes). 0, with the reader's log line, for
// a file that is not a texture or whose header ReadMvtxtr refuses; kUnpackLimitUnknown while
// the header is not all there. An UnpackLimit for texture files.
uint64_t MvtxtrMostFileBytes(const uint8_t* head, size_t size);

// A raw level's pixels as 8-bit channels, ChannelBytes() per pixel, rows bottom-up: copied, or
// expanded from 4-bit channels (each nibble n becomes n * 17). Empty for PVRTC and JPEG levels.
std::vector<uint8_t> MvtxtrLevelPixels(const MvtxtrFile& file, const MvtxtrLevel& level);
