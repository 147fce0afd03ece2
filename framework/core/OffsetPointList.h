#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec2i.h"

// A tagged list of whole-pixel points, moved by an offset (used by the game's avatar drawing).
struct OffsetPointList {
  int32_t tag = 0;
  std::vector<Vec2i> points;
};

// Each source point plus the offset, in order, under the tag.
OffsetPointList MakeOffsetPointList(const Vec2i& offset, int32_t tag, const std::vector<Vec2i>& source);
// The same, into an existing record (its old points are replaced).
void FillOffsetPointList(OffsetPointList& record, const Vec2i& offset, int32_t tag,
                         const std::vector<Vec2i>& source);
