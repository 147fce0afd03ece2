#pragma once

#include <cstdint>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class Variant;
class VariantList;

// "TouchDrag": a press inside the entity's rectangle ("pos2d" to "pos2d" + "size2d" grown by
// "touchPadding", default none) on a finger that nobody has claimed starts a drag; every move of
// that finger fires the component's "OnTouchDragUpdate" with [0] the component and [1] the step
// since the last one. The entity gets "OnOverStart" and "OnOverEnd" ([0] the pointer, [1] the
// entity, [2] the finger) when a drag begins and ends.
//
// Its own variables: "disabled" (non-zero: presses are ignored and a move ends the drag),
// "swapXAndY" (exchanges the step's axes), then "reverseX" and "reverseY" (negate an axis),
// "visualStyle" (kept for the owner).
//
// With the tap toggle on, releasing the dragging finger less than 150 ms after its press
// (default tick) reports the last step through "OnTapToggleUpdate" instead.
class TouchDragComponent : public EntityComponent {
public:
  TouchDragComponent() : EntityComponent("TouchDrag") {}
  // Clears the handled mark of a finger that it still tracks.
  ~TouchDragComponent() override;

  void OnAdd(Entity* owner) override;

  // Moves the point from which the next step is measured.
  void OffsetLastTouchPos(double x, double y);
  void SetTapToggle(bool on) { m_tapToggle = on; }

private:
  static constexpr int32_t kNoFinger = -1;

  void OnInput(VariantList* list);
  void Press(const Vec2& point, int32_t finger);
  void Release(const Vec2& point, int32_t finger);
  // Fires the step from the last position to the point through the named function.
  void Step(const Vec2& point, const char* function);
  // Only for the tracked finger: "OnOverEnd", and the finger is forgotten.
  void EndDrag(const Vec2& point, int32_t finger);
  Rect GetTouchRect() const;

  uint32_t* m_disabled = nullptr;
  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  uint32_t* m_swapXAndY = nullptr;
  uint32_t* m_reverseX = nullptr;
  uint32_t* m_reverseY = nullptr;
  Rect* m_padding = nullptr;

  Vec2 m_lastPosition{-1, -1};
  int32_t m_trackedFinger = kNoFinger;
  bool m_tapToggle = false;
  uint32_t m_pressTime = 0;
};
