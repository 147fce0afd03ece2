#pragma once

#include <cstdint>

// A 32-bit colour: alpha in bits 0-7, then colour channels 1, 2 and 3 in bits 8-15, 16-23
// and 24-31. Opaque white is 0xFFFFFFFF, opaque black 0x000000FF.
using PackedColor = uint32_t;

// Blends each of the four bytes separately, truncating: a_byte + (b_byte - a_byte) * t.
PackedColor LerpColor(PackedColor a, PackedColor b, float t);
