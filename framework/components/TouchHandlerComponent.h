#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "entity/EntityComponent.h"

class Variant;
class VariantList;
struct Vec2;

// "TouchHandler": turns the pointer input that reaches its entity's "OnInput" (kinds 0 press,
// 1 release, 2 move while down) into the entity's pointer events, testing the point against the
// touch rectangle: "pos2d" to "pos2d" + "size2d", widened by "touchPadding" (left, top, right,
// bottom; default (20, 5, 20, 15)), edges included.
//
//   "OnTouchStart", "OnOverStart"  a press inside while no pointer is over the entity
//   "OnOverMove"                   a move inside while over (fired only when the entity has it)
//   "OnOverEnd"                    a release, or a move outside, while over
//   "OnTouchEnd"                   after "OnOverEnd", when the release is inside
//   "OnOverStart"                  also when a pointer pressed elsewhere slides in
//
// Event list: [0] the point, [1] the entity, [2] the finger (uint32), [3] 1 when the point is
// inside, else 0. The entity's "touchOver" is 1 while a pointer is over it; it is written before
// each event fires. Fingers are not told apart. With "ignoreTouchesOutsideRect" 1, moves and
// releases outside change nothing, so the entity stays over until a release inside.
class TouchHandlerComponent : public EntityComponent {
public:
  TouchHandlerComponent() : EntityComponent("TouchHandler") {}

  void OnAdd(Entity* owner) override;

private:
  void UpdateTouchRect();
  void OnInput(VariantList* list);
  void OnPress(const Vec2& point, uint32_t finger);
  void OnRelease(const Vec2& point, uint32_t finger);
  void OnMoveWhileDown(const Vec2& point, uint32_t finger);
  // Fires the entity's function with an event list; false when the component died meanwhile.
  bool Fire(const std::string& function, const Vec2& point, uint32_t finger, bool inside,
            bool onlyIfPresent = false);

  Variant* m_touchOver = nullptr;
  Variant* m_position = nullptr;
  Variant* m_size = nullptr;
  Variant* m_padding = nullptr;
  uint32_t* m_ignoreOutside = nullptr;
  Rect m_touchRect;
};

// The finger index of a pointer event list: [2] when it holds a uint32, else 0.
uint32_t TouchEventFinger(VariantList& list);
