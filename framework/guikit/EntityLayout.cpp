/*
 * Works out where an entity sits on the screen, measures a subtree's box, rescales an entity to a
 * size, to a device screen or to the screen's DPI, and picks one of the application's fonts 0 and
 * 1 with a scale. The functions share no state: each reads the entity's variables and the current
 * screen size or font metrics when called. The font choosers all go through ChooseFont, which
 * differs between them only in what it measures: line height or text width.
 */
#include "guikit/EntityLayout.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Alignment.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/DesignScale.h"
#include "graphics/ScreenMetrics.h"

namespace {

// A reference into the variable's own storage; the callers copy it into a local before writing
// other variables.
Vec2& VecVar(Entity* entity, const char* name) { return entity->GetVar(name)->GetVec2(); }

// Line height at scale 1 is the reference measure, so that the wanted size divided by it is
// directly the scale to use.
float LineHeightAtScaleOne(int32_t fontId) { return GetApp()->GetFont(fontId)->GetLineHeight(1.0f); }

// The smallest box that covers both, e.g. (0, 0, 10, 10) with (5, -2, 20, 8) gives (0, -2, 20,
// 10).
Rect Union(const Rect& a, const Rect& b) {
  return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom));
}

// Font 0 at the scale that makes its measure (at scale 1) the wanted one, or font 1 when font 0
// would have to be enlarged. Returns the chosen font's measure.
template <typename Measure>
float ChooseFont(int32_t& fontId, float& scale, float wanted, const Measure& measure) {
  // Example: font 0 measures 20 and 30 is wanted, so the scale is 1.5; that exceeds 1, so font 1
  // (measuring 40) is used at 0.75 and 40 is returned. A scale of exactly 1 stays on font 0, and
  // font 1 is kept even when its own scale is also above 1.
  fontId = 0;
  float measured = measure(0);
  scale = wanted / measured;
  if (scale > 1) {
    fontId = 1;
    measured = measure(1);
    scale = wanted / measured;
  }
  return measured;
}

// Both sides must match exactly, so 480 x 320 and 320 x 480 are different screens.
bool IsScreen(int32_t width, int32_t height) {
  return GetScreenWidth() == width && GetScreenHeight() == height;
}

}  // namespace

// An upper-left entity's position already is its corner, so it is returned unchanged.
Vec2 RemoveAlignmentOffset(const Vec2& position, Entity* entity) {
  const uint32_t alignment = entity->GetVar("alignment")->GetUInt32();
  const Vec2 size = VecVar(entity, "size2d");
  return alignment == ALIGNMENT_UPPER_LEFT ? position : position - AlignmentOffset(size, alignment);
}

// Walks from the entity up to the root; a null entity returns the start unchanged.
Vec2 GetEntityScreenPos(Entity* entity, const Vec2& start) {
  Vec2 position = start;
  for (; entity != nullptr; entity = entity->GetParent()) {
    position += RemoveAlignmentOffset(VecVar(entity, "pos2d"), entity);
  }
  return position;
}

void AccumulateScreenPos(Entity* entity, Vec2& position) { AccumulateParentOffsets(entity, position); }

// Children are measured with atOrigin false, so each one's box sits at its own aligned "pos2d"
// whatever atOrigin was for the top call.
Rect MeasureEntityTreeBounds(Entity* entity, Vec2* outsideExtent, bool atOrigin) {
  const Vec2 size = VecVar(entity, "size2d");
  const Vec2 corner = RemoveAlignmentOffset(VecVar(entity, "pos2d"), entity);
  Rect bounds =
      atOrigin ? Rect(0, 0, size.x, size.y) : Rect(corner.x, corner.y, corner.x + size.x, corner.y + size.y);
  for (Entity* child : entity->GetChildren()) {
    const Rect childBounds = MeasureEntityTreeBounds(child, outsideExtent, false);
    // Only a box with both sides zero counts as empty; width 0 with height 5 is joined normally.
    // If the first child's box is empty too, the next child replaces it again and overwrites
    // outsideExtent. Example: an empty box at (0, 0) and a first child at (10, 20, 50, 60) join to
    // (0, 0, 50, 60), so outsideExtent is (10, 20).
    if (bounds.GetWidth() == 0 && bounds.GetHeight() == 0) {
      const Rect joined = Union(bounds, childBounds);
      if (outsideExtent != nullptr) {
        *outsideExtent =
            Vec2(joined.GetWidth() - childBounds.GetWidth(), joined.GetHeight() - childBounds.GetHeight());
      }
      bounds = childBounds;
    } else {
      bounds = Union(bounds, childBounds);
    }
  }
  return bounds;
}

void ScaleEntityToSize(Entity* entity, const Vec2& targetSize, bool keepAspect, bool fitInside) {
  const Vec2 current = VecVar(entity, "size2d");
  // Guards the divisions by the current size below.
  if (current.x == 0 || current.y == 0) {
    return;
  }
  Vec2 target = targetSize;
  if (keepAspect) {
    // The entity's aspect against the target's, cross-multiplied so that a zero target side divides nothing.
    const float aspect = current.x / current.y;
    // Example: size (100, 50) and target (200, 200) give 20000 >= 10000, so the entity is wider.
    // Covering sets the target to (400, 200), and fitting sets it to (200, 100).
    const bool widerThanTarget = current.x * target.y >= target.x * current.y;
    if (widerThanTarget != fitInside) {
      target.x = aspect * target.y;
    } else {
      target.y = target.x / aspect;
    }
  }
  Variant* scale = entity->GetVar("scale2d");
  const Vec2 before = scale->GetVec2();
  // The scale is multiplied by target ÷ current, so (1, 1) with size (100, 50) and target (400,
  // 200) becomes (4, 4).
  scale->SetVec2(Vec2(before.x * target.x / current.x, before.y * target.y / current.y));
}

bool AdjustEntityForDeviceScreen(Entity* entity, bool adjustPosition, bool adjustScale, bool include1024x768,
                                 bool uniformScale) {
  const bool small = IsScreen(400, 320) || IsScreen(320, 480);
  const bool accepted = small || IsScreen(640, 960) || IsScreen(960, 640) ||
                        (include1024x768 && (IsScreen(1024, 768) || IsScreen(768, 1024)));
  if (!accepted) {
    return false;
  }
  if (adjustPosition) {
    Variant* position = entity->GetVar("pos2d");
    position->SetVec2(ScalePairFrom480x320(position->GetVec2()));
  }
  if (adjustScale) {
    Variant* scale = entity->GetVar("scale2d");
    // The small screens replace the scale outright with screen ÷ 480 x 320. For 320 x 480 that is
    // (0.667, 1.5), or 0.667 on both axes when uniform. The larger screens double whatever scale
    // the entity already had.
    if (small) {
      Vec2 ratio(GetScreenWidthF() / 480, GetScreenHeightF() / 320);
      if (uniformScale) {
        ratio.x = ratio.y = std::min(ratio.x, ratio.y);
      }
      scale->SetVec2(ratio);
    } else {
      scale->SetVec2(scale->GetVec2() * 2);
    }
  }
  return true;
}

void ScaleEntityForScreenDPI(Entity* entity, int32_t referenceDpi, float blend) {
  const int32_t dpi = EstimateScreenDPI();
  // Equal DPI leaves the scale untouched, which also avoids the write.
  if (dpi == referenceDpi) {
    return;
  }
  const float ratio = static_cast<float>(dpi) / static_cast<float>(referenceDpi);
  Variant* scale = entity->GetVar("scale2d");
  const Vec2 s = scale->GetVec2();
  // A linear blend: with a ratio of 2 and a blend of 0.5, a scale s becomes 1.5 × s.
  scale->SetVec2(s + (s * ratio - s) * blend);
}

float FitFontScaleToScreen(int32_t fontId, float scale, float lines) {
  // The lines that fit at this scale; scaling by fitting ÷ lines makes exactly that many fit.
  const float fitting = GetScreenHeightF() / GetApp()->GetFont(fontId)->GetLineHeight(scale);
  return lines > fitting ? scale * fitting / lines : scale;
}

float FontScaleForLinesOnScreen(int32_t fontId, float lines) {
  return GetScreenHeightF() / lines / LineHeightAtScaleOne(fontId);
}

void ChooseFontForLineCount(int32_t& fontId, float& scale, float lines) {
  // The wanted line height is the screen height shared out among the lines.
  ChooseFont(fontId, scale, GetScreenHeightF() / lines, LineHeightAtScaleOne);
}

float ChooseFontForPixelHeight(int32_t& fontId, float& scale, float pixelHeight) {
  return ChooseFont(fontId, scale, pixelHeight, LineHeightAtScaleOne);
}

void ChooseFontForTextWidth(int32_t& fontId, float& scale, const std::string& text, float width) {
  // The lambda keeps a reference to the text, which it uses only during this call.
  ChooseFont(fontId, scale, width,
             [&text](int32_t id) { return GetApp()->GetFont(id)->MeasureTextSize(text, 1.0f).x; });
}
