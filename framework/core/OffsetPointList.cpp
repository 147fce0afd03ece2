/*
 * Builds and refills tagged point lists, each point shifted by the same offset. Both entry points
 * share a single fill loop.
 */
#include "core/OffsetPointList.h"

OffsetPointList MakeOffsetPointList(const Vec2i& offset, int32_t tag, const std::vector<Vec2i>& source) {
  OffsetPointList record;
  FillOffsetPointList(record, offset, tag, source);
  return record;
}

void FillOffsetPointList(OffsetPointList& record, const Vec2i& offset, int32_t tag,
                         const std::vector<Vec2i>& source) {
  record.tag = tag;
  // Cleared first so that a refilled record keeps none of its earlier points.
  record.points.clear();
  record.points.reserve(source.size());
  for (const Vec2i& point : source) {
    // Wrapping like the 32-bit hardware sum, without signed overflow.
    record.points.emplace_back(
        static_cast<int32_t>(static_cast<uint32_t>(point.x) + static_cast<uint32_t>(offset.x)),
        static_cast<int32_t>(static_cast<uint32_t>(point.y) + static_cast<uint32_t>(offset.y)));
  }
}
