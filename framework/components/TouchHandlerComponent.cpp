/*
 * Turns the entity's pointer input into over and touch events tested against a cached rectangle.
 * OnInput decodes the point and the finger and routes by kind. Each handler writes the entity's
 * "touchOver" first and then fires through Fire. Fire reports whether the component survived the
 * handler, and a follow-up event is skipped when it did not.
 */
#include "components/TouchHandlerComponent.h"

#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

constexpr uint32_t kNotOver = 0;
constexpr uint32_t kOver = 1;

}  // namespace

// Example: a list whose [2] holds the uint32 3 gives 3; [2] of any other kind gives 0.
uint32_t TouchEventFinger(VariantList& list) {
  return list[2].GetKind() == VARIANT_UINT32 ? list[2].GetUInt32() : 0;
}

void TouchHandlerComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_touchOver = owner->GetVar("touchOver");
  m_position = owner->GetVar("pos2d");
  m_position->GetVec2();
  m_size = owner->GetVar("size2d");
  m_size->GetVec2();
  // The default padding grows the rectangle by 20 left, 5 up, 20 right and 15 down.
  m_padding = owner->GetVarWithDefault("touchPadding", Variant(Rect(20, 5, 20, 15)));
  m_ignoreOutside = &owner->GetVar("ignoreTouchesOutsideRect")->GetUInt32();
  UpdateTouchRect();

  // A change of any of these three re-runs UpdateTouchRect, so the cached rectangle follows them.
  for (Variant* shape : {m_position, m_size, m_padding}) {
    Connect(shape->ChangeSignal(), [this](Variant*) { UpdateTouchRect(); });
  }
  ConnectToOwnerFunction<&TouchHandlerComponent::OnInput>("OnInput");
}

void TouchHandlerComponent::UpdateTouchRect() {
  const Vec2& position = m_position->GetVec2();
  const Vec2& size = m_size->GetVec2();
  m_touchRect = Rect(position.x, position.y, position.x + size.x, position.y + size.y);
  m_touchRect.Expand(m_padding->GetRect());
}

void TouchHandlerComponent::OnInput(VariantList* list) {
  if (list == nullptr) {
    return;
  }
  // A point of any other kind counts as (0, 0).
  const Vec2 point = (*list)[1].GetKind() == VARIANT_VEC2 ? (*list)[1].GetVec2() : Vec2(0, 0);
  const uint32_t finger = TouchEventFinger(*list);
  switch ((*list)[0].GetInt32()) {
    case GUI_MESSAGE_CLICK_START: OnPress(point, finger); break;
    case GUI_MESSAGE_CLICK_END: OnRelease(point, finger); break;
    case GUI_MESSAGE_CLICK_MOVE: OnMoveWhileDown(point, finger); break;
    default: break;
  }
}

void TouchHandlerComponent::OnPress(const Vec2& point, uint32_t finger) {
  // A press while already over is ignored, so a second finger cannot start another touch.
  if (m_touchOver->GetUInt32() != kNotOver || !m_touchRect.ContainsPoint(point)) {
    return;
  }
  m_touchOver->SetUInt32(kOver);
  if (Fire("OnTouchStart", point, finger, true)) {
    Fire("OnOverStart", point, finger, true);
  }
}

void TouchHandlerComponent::OnRelease(const Vec2& point, uint32_t finger) {
  const bool inside = m_touchRect.ContainsPoint(point);
  // With "ignoreTouchesOutsideRect" set, a release outside leaves the entity over.
  if (m_touchOver->GetUInt32() != kOver || (!inside && *m_ignoreOutside != 0)) {
    return;
  }
  m_touchOver->SetUInt32(kNotOver);
  if (Fire("OnOverEnd", point, finger, inside) && inside) {
    Fire("OnTouchEnd", point, finger, inside);
  }
}

void TouchHandlerComponent::OnMoveWhileDown(const Vec2& point, uint32_t finger) {
  const bool inside = m_touchRect.ContainsPoint(point);
  if (!inside && *m_ignoreOutside != 0) {
    return;
  }
  const bool over = m_touchOver->GetUInt32() == kOver;
  // Over and inside fires a move, but only if the entity has "OnOverMove"; over and outside
  // leaves; not over and inside slides in; not over and outside does nothing.
  if (over && inside) {
    Fire("OnOverMove", point, finger, true, true);
  } else if (over) {
    m_touchOver->SetUInt32(kNotOver);
    Fire("OnOverEnd", point, finger, false);
  } else if (inside) {
    m_touchOver->SetUInt32(kOver);
    Fire("OnOverStart", point, finger, true);
  }
}

bool TouchHandlerComponent::Fire(const std::string& function, const Vec2& point, uint32_t finger, bool inside,
                                 bool onlyIfPresent) {
  VariantList event;
  event[0].SetVec2(point);
  event[1].SetEntity(GetParent());
  event[2].SetUInt32(finger);
  event[3].SetUInt32(inside ? 1 : 0);
  // The watch is taken just before the call, so the result tells whether a handler removed the
  // component.
  const Lifetime::Watch life = GetLifetime().MakeWatch();
  VariantDB& functions = GetParent()->GetVariables();
  if (onlyIfPresent) {
    functions.CallFunctionIfPresent(function, &event);
  } else {
    functions.CallFunction(function, &event);
  }
  return !life.IsOver();
}
