#pragma once

#include <cstdint>

namespace gpu {

// Pixel formats of 2D textures. Rows are stored bottom-up: row 0 of the data is at v = 0.
enum class TextureFormat : uint8_t {
  // PVRTC compressed (RGB or RGBA, 2 or 4 bits per pixel). Such textures can be created but no
  // pixels can be uploaded into them here: they sample as transparent black, and take no
  // storage for the size they declare.
  PTC12 = 1,
  PTC14 = 2,
  PTC12A = 3,
  PTC14A = 4,
  RGB8 = 10,   // three 8-bit channels read as 0..1
  RGBA8 = 11,  // four 8-bit channels read as 0..1
  RGB8U = 55,  // three 8-bit unsigned-integer channels (not normalised); the number is fixed
};

// Whether the number names a format above.
bool IsKnownTextureFormat(TextureFormat format);
// Bytes per pixel of the formats that take uploads; 0 for the compressed ones.
uint32_t TextureBytesPerPixel(TextureFormat format);

}  // namespace gpu
