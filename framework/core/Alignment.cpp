/*
 * Maps each alignment to its anchor as a fraction of the box: a centred 100 by 40 box gives (50,
 * 20), while upper-left and unknown values give (0, 0).
 */
#include "core/Alignment.h"

Vec2 AlignmentOffset(const Vec2& size, uint32_t alignment) {
  const float w = size.x;
  const float h = size.y;
  switch (alignment) {
    case ALIGNMENT_CENTER: return {w / 2, h / 2};
    case ALIGNMENT_BOTTOM_CENTER: return {w / 2, h};
    case ALIGNMENT_UPPER_RIGHT: return {w, 0};
    case ALIGNMENT_BOTTOM_LEFT: return {0, h};
    case ALIGNMENT_UPPER_CENTER: return {w / 2, 0};
    case ALIGNMENT_LEFT_CENTER: return {0, h / 2};
    case ALIGNMENT_BOTTOM_RIGHT: return {w, h};
    case ALIGNMENT_RIGHT_CENTER: return {w, h / 2};
    default: return {0, 0};
  }
}
