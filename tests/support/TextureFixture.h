#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TextureWriter.h"

// Texture fixtures. Most are made with the project's writer (WriteMvtxtr, WriteMvpack); files
// of the formats the writer does not write are laid out here by hand.

// A width x height picture of one colour, written 0xRRGGBBAA (three channels drop the alpha).
TextureImage SolidImage(int32_t width, int32_t height, uint32_t rgba, int32_t channels = 4);

// A one-level MVTXTR file of the pixel format whose picture fills its width x height texture,
// with the level's bytes as given.
std::vector<uint8_t> OneLevelTextureFile(int32_t width, int32_t height, int32_t pixelFormat, bool usesAlpha,
                                         const std::vector<uint8_t>& levelBytes);

// Stores a little-endian 32-bit value at the offset (to plant faults in a file).
void PutI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value);
