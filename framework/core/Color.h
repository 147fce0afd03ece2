#pragma once

#include <cstdint>

// A 32-bit colour: alpha in bits 0-7, then colour channels 1, 2 and 3 in bits 8-15, 16-23
// and 24-31. Opaque white is 0xFFFFFFFF, opaque black 0x000000FF. The shader programs read
// channel 3 as red, 2 as green and 1 as blue, so a colour written 0xRRGGBBAA reads as it looks:
// 0xFF0000FF is opaque red.
using PackedColor = uint32_t;

// Blends each of the four bytes separately, truncating: a_byte + (b_byte - a_byte) * t.
PackedColor LerpColor(PackedColor a, PackedColor b, float t);

// Tints a by b: each byte max(0, a_byte + b_byte - 255), then the alpha byte scaled by
// alphaFactor (truncated, low 8 bits). A white b only scales the alpha, and with alphaFactor 1
// gives a unchanged.
PackedColor ModulateColor(PackedColor a, PackedColor b, float alphaFactor);
