#pragma once

#include <cstdint>

#include "core/Vec2.h"

// The point of a box that is placed at a given position (the entity variable "alignment").
enum Alignment : uint32_t {
  ALIGNMENT_UPPER_LEFT = 0,
  ALIGNMENT_CENTER = 1,
  ALIGNMENT_BOTTOM_CENTER = 2,
  ALIGNMENT_UPPER_RIGHT = 3,
  ALIGNMENT_BOTTOM_LEFT = 4,
  ALIGNMENT_UPPER_CENTER = 5,
  ALIGNMENT_LEFT_CENTER = 6,
  ALIGNMENT_BOTTOM_RIGHT = 7,
  ALIGNMENT_RIGHT_CENTER = 8,
};

// Offset of the alignment's anchor inside a box of the given size; (0, 0) for unknown values.
Vec2 AlignmentOffset(const Vec2& size, uint32_t alignment);
