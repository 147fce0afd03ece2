#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class TouchInputTrackInfo;
class Variant;
class VariantList;

// "TouchHandlerArcade": the entity's rectangle as an on-screen game control. One finger at a time
// is tracked: it starts a touch by going down inside the rectangle or, while "allowSlideOns" is
// non-zero, by sliding onto it while down. A second finger that goes down inside turns the pair
// into a pinch.
//
// The rectangle is "pos2d" to "pos2d" + "size2d" grown by "touchPadding" (default 20, 5, 20, 15:
// left, top, right, bottom), edges included. The entity's "touchOver" is 1 while a finger is
// tracked. Fired on the entity with [0] the pointer, [1] the entity, [2] the finger, [3] a flag:
//   "OnTouchStart", "OnOverStart"  a touch begins (flag 1)
//   "OnOverMove"                   the tracked finger moves inside (only when the function exists)
//   "OnOverEnd"                    it leaves, is lifted (flag 1 when inside) or is let go (flag 0)
//   "OnTouchEnd"                   after "OnOverEnd" when lifted inside
// and, without the list: "OnPinchStart", "OnPinchEnd", and "OnPinchMod" with [0] the entity and
// [1] the change of the distance between the fingers as a fraction of the screen diagonal
// (positive apart), once it has passed 5 %.
//
// Its own variables: "allowSlideOns" (1), "dontClaimOwnerShip" (0: the tracked finger is marked
// handled by the entity; 1: it is not, and the component lets go when another entity claims it)
// and "disabled" (non-zero: no new touches, moves or pinch steps; a lift still ends a touch).
class TouchHandlerArcadeComponent : public EntityComponent {
public:
  TouchHandlerArcadeComponent() : EntityComponent("TouchHandlerArcade") {}
  // Clears the handled mark of a finger that it still tracks and claimed.
  ~TouchHandlerArcadeComponent() override;

  void OnAdd(Entity* owner) override;

private:
  static constexpr int32_t kNoFinger = -1;

  void OnInput(VariantList* list);
  void UpdateTouchRect();

  void Press(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch);
  void Move(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch);
  void Lift(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch);
  void LetGo(const Vec2& point, int32_t finger);
  void AddSecondFinger(const Vec2& point, int32_t finger);
  void PinchStep(int32_t finger);
  void EndPinch();
  // Tracks the finger, claims it unless told not to, and fires the two start events.
  void StartTouch(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch);
  // Forgets both fingers and ends the pinch.
  void ForgetFingers();

  // Fires the named function of the entity with the event list; false when a handler removed
  // this component meanwhile (it must then touch nothing of itself).
  bool FireEvent(const std::string& name, const Vec2& point, int32_t finger, bool flag);
  bool FireOnEntity(const std::string& name, VariantList* list);
  bool ClaimsFingers() const { return *m_dontClaimOwnership != 1; }
  bool IsDisabled() const { return *m_disabled != 0; }

  Variant* m_touchOver = nullptr;
  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  Rect* m_padding = nullptr;
  uint32_t* m_allowSlideOns = nullptr;
  uint32_t* m_dontClaimOwnership = nullptr;
  uint32_t* m_disabled = nullptr;

  Rect m_touchRect;
  int32_t m_trackedFinger = kNoFinger;
  int32_t m_secondFinger = kNoFinger;
  // Where the two fingers were at the last pinch step: the pinch is measured from here.
  Vec2 m_trackedLastPosition;
  Vec2 m_secondLastPosition;
  bool m_pinching = false;
};
