/*
 * Small rectangle helpers that move and grow rectangles edge by edge. They also scale a float
 * rectangle about an anchor, which the alignment number picks from a table.
 */
#include "graphics/RectMath.h"

#include <iterator>

#include "core/Alignment.h"
#include "runtime/ErrorReport.h"

namespace {

// Where an alignment's anchor lies along one axis; the anchor stays put while the span grows.
enum class AnchorAt { Start, Middle, End };

struct Anchor {
  AnchorAt x;
  AnchorAt y;
};

// Indexed by alignment number.
constexpr Anchor kAnchors[] = {
    {AnchorAt::Start, AnchorAt::Start},    // UpperLeft
    {AnchorAt::Middle, AnchorAt::Middle},  // Center
    {AnchorAt::Middle, AnchorAt::End},     // BottomCenter
    {AnchorAt::End, AnchorAt::Start},      // UpperRight
    {AnchorAt::Start, AnchorAt::End},      // BottomLeft
    {AnchorAt::Middle, AnchorAt::Start},   // UpperCenter
    {AnchorAt::Start, AnchorAt::Middle},   // LeftCenter
    {AnchorAt::End, AnchorAt::End},        // BottomRight
    {AnchorAt::End, AnchorAt::Middle},     // RightCenter
};
// Ties the table's length to the last alignment value, so adding an alignment without its anchor
// fails to compile.
static_assert(std::size(kAnchors) == ALIGNMENT_RIGHT_CENTER + 1, "one anchor per alignment");

// Adds growth to the span's length. At Start the far edge moves, at End the near edge moves, and
// at Middle each moves by half. A negative growth shrinks the span the same way.
void GrowSpan(float& low, float& high, float growth, AnchorAt anchor) {
  switch (anchor) {
    case AnchorAt::Start: high += growth; break;
    case AnchorAt::Middle:
      low -= growth / 2;
      high += growth / 2;
      break;
    case AnchorAt::End: low -= growth; break;
  }
}

}  // namespace

void OffsetRectI(RectI& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

void OffsetRectF(Rect& r, float dx, float dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

void InflateRectI(RectI& r, int32_t dx, int32_t dy) {
  r.left -= dx;
  r.right += dx;
  r.top -= dy;
  r.bottom += dy;
}

void ScaleRectAroundAlignment(Rect& r, uint32_t alignment, const Vec2& scale) {
  if (alignment >= std::size(kAnchors)) {
    ReportError("Unknown alignment");
    return;
  }
  // Example: a width of 100 and a scale.x of 1.5 give dx 50. With the Center alignment, left moves
  // 25 left and right moves 25 right; a scale of 1 changes nothing.
  const float dx = r.GetWidth() * (scale.x - 1);
  const float dy = r.GetHeight() * (scale.y - 1);
  GrowSpan(r.left, r.right, dx, kAnchors[alignment].x);
  GrowSpan(r.top, r.bottom, dy, kAnchors[alignment].y);
}
