#pragma once

#include <cstdint>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class Variant;
class VariantList;

// "Scroll": turns pointer drags, the mouse wheel, scroll-bar drags and requests from code into a
// content offset kept inside its "boundsRect" (left..right for x, top..bottom for y; content taller
// than the window by H has the y range (-H, 0)), publishes the offset as a fraction in
// "progress2d" and moves the content by writing the offset into "pos2d" of every child of its
// entity.
//
// Its own variables:
//   "scrollStyle"                   0 momentum (a drag feeds a velocity that decays under
//                                   "friction" each update), 1 direct (content follows the
//                                   pointer); other values gather velocity but never move it
//   "friction" (0.1), "powerMod" (0.15)   the momentum's decay per 20 ms and drag strength
//   "fingerTracking"                non-zero: the first finger claims the area until it lifts
//   "swipeDetectDistance" (25)      travel after which the touch counts as a swipe and is marked
//                                   handled (so buttons under it do not fire); 0 never detects
//   "dontScrollUntilSwipeDetected"  holds the content back until a swipe is detected
//   "eatAllInput"                   with "fingerTracking": the finger is marked handled at once
// Entity functions: "OnOverStart", "OnOverMove", "OnOverEnd" (from a touch handler),
// "OnUpdate", "OnInput" (release and wheel), "OnFakeScrollToEntity" (item 0 start, item 1 end:
// scrolls as if the pointer had moved between them). Own function "SetProgress" (item 0 the
// fraction (0, 0) .. (1, 1); (0, 0) shows the right and bottom bound).
class ScrollComponent : public EntityComponent {
public:
  ScrollComponent() : EntityComponent("Scroll") {}
  // Gives up the claim on a tracked finger.
  ~ScrollComponent() override;

  void OnAdd(Entity* owner) override;

  // Adds the delta to the offset, clamps it into the bounds (lowering a top above the bottom to
  // the bottom), publishes "progress2d" and moves the children. A zero delta does nothing unless
  // forced.
  void MoveBy(const Vec2& delta, bool force);

  // A pointer event on a bar's thumb: kind 0 (down) starts a drag from the point (absolute
  // screen coordinates), kind 1 (up) ends it; other kinds are ignored.
  void UpdateVerticalBarDrag(uint32_t kind, const Vec2& point);
  void UpdateHorizontalBarDrag(uint32_t kind, const Vec2& point);
  // The length of the bar's touch rectangle when the owner is a Scroll with that bar; else 0.
  float GetVerticalBarLength() const;
  float GetHorizontalBarLength() const;

  const Vec2& GetOffset() const { return m_offset; }
  const Vec2& GetVelocity() const { return m_velocity; }

private:
  void OnOverStart(VariantList* list);
  void OnOverMove(VariantList* list);
  void OnOverEnd(VariantList* list);
  void OnUpdate();
  void OnInput(VariantList* list);
  void OnFakeScrollToEntity(VariantList* list);
  void SetProgress(VariantList* list);

  // One step of a bar drag along one axis: the pointer's absolute coordinate, the last one, the
  // window's and the bar's lengths and the scroll range. Returns the velocity to add.
  static float BarDragStep(float coordinate, float& lastCoordinate, float windowLength, float barLength,
                           float range);
  // The pointer's absolute position from a position in the owner's parent's box.
  Vec2 ScreenPointOf(const Vec2& point) const;
  // Whether the finger is another than the one this area claimed (only with finger tracking).
  bool IsOtherFingerTracked(int32_t finger) const;
  // The direct style's and the fake scroll's move: adds to velocity and movement total and moves
  // unless held back.
  void ApplyDirectMove(const Vec2& delta);
  bool IsHeldBack() const;
  void ClearSwipe();

  Vec2* m_size = nullptr;
  Vec2 m_lastPointer;
  Rect* m_bounds = nullptr;
  uint32_t* m_style = nullptr;
  Vec2 m_velocity;
  float* m_friction = nullptr;
  float* m_power = nullptr;
  Vec2 m_offset;
  Variant* m_progress = nullptr;
  int32_t m_trackedFinger = -1;
  uint32_t* m_fingerTracking = nullptr;
  bool m_swipeDetected = false;
  Vec2 m_movementTotal;
  float* m_swipeDistance = nullptr;
  uint32_t* m_holdBack = nullptr;
  uint32_t* m_eatAllInput = nullptr;
  bool m_verticalBarDrag = false;
  float m_lastBarY = 0;
  bool m_horizontalBarDrag = false;
  float m_lastBarX = 0;
};
