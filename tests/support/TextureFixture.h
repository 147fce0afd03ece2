#pragma once

#include <cstdint>

#include "TextureWriter.h"

// A width x height picture of one colour, written 0xRRGGBBAA (three channels drop the alpha),
// for texture fixtures made with the project's writer (WriteMvtxtr, WriteMvpack).
TextureImage SolidImage(int32_t width, int32_t height, uint32_t rgba, int32_t channels = 4);
