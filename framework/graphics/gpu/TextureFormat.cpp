/*
 * Classifies TextureFormat numbers: whether one names a listed format, and how many bytes a pixel
 * takes in the formats that accept uploads.
 */
#include "graphics/gpu/TextureFormat.h"

namespace gpu {

bool IsKnownTextureFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::PTC12:
    case TextureFormat::PTC14:
    case TextureFormat::PTC12A:
    case TextureFormat::PTC14A:
    case TextureFormat::RGB8:
    case TextureFormat::RGBA8:
    case TextureFormat::RGB8U: return true;
  }
  // Reached for any number cast to TextureFormat that names no enumerator.
  return false;
}

uint32_t TextureBytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB8:
    case TextureFormat::RGB8U: return 3;
    case TextureFormat::RGBA8: return 4;
    // Compressed formats and unknown numbers alike give 0.
    default: return 0;
  }
}

}  // namespace gpu
