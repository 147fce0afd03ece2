/*
 * Runs one on-screen control: it tracks one finger from a press or slide-on inside a cached
 * rectangle, and pinches when a second finger joins. OnInput drops events of other kinds or on
 * fingers claimed elsewhere, then routes the tracked finger, or any finger while none is tracked,
 * to Press, Move or Lift. Any other finger goes to the pinch path: AddSecondFinger, PinchStep and
 * EndPinch. The shared state is m_trackedFinger, m_secondFinger, m_pinching and the entity's
 * "touchOver". Every event goes out through FireOnEntity, and a false result means the component
 * is gone, so the caller stops at once.
 */
#include "components/TouchHandlerArcadeComponent.h"

#include <cmath>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/LogMessage.h"

namespace {

// Left, top, right and bottom padding used when the entity has no "touchPadding".
const Rect kDefaultTouchPadding(20, 5, 20, 15);
// The share of the screen diagonal by which the finger distance must change to start a pinch.
constexpr float kPinchThreshold = 0.05f;

}  // namespace

TouchHandlerArcadeComponent::~TouchHandlerArcadeComponent() {
  BaseApp* app = GetAppIfCreated();
  // The null check covers a component destroyed before OnAdd set its pointers, since ClaimsFingers
  // reads through that pointer; only a finger this component claimed is unmarked.
  if (m_trackedFinger != kNoFinger && m_dontClaimOwnership != nullptr && ClaimsFingers() && app != nullptr) {
    app->GetTouchInputTrackInfo(m_trackedFinger)->MarkHandled(false, nullptr);
  }
}

void TouchHandlerArcadeComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_touchOver = owner->GetVar("touchOver");
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  owner->GetVar("alignment")->GetUInt32();
  m_padding = &owner->GetVarWithDefault("touchPadding", Variant(kDefaultTouchPadding))->GetRect();
  m_allowSlideOns = &GetVarWithDefault("allowSlideOns", Variant(uint32_t{1}))->GetUInt32();
  m_dontClaimOwnership = &GetVar("dontClaimOwnerShip")->GetUInt32();
  m_disabled = &GetVar("disabled")->GetUInt32();

  ConnectToOwnerFunction<&TouchHandlerArcadeComponent::OnInput>("OnInput");
  // The rectangle is cached, so a change of any of its three inputs re-runs UpdateTouchRect.
  for (const char* name : {"pos2d", "size2d", "touchPadding"}) {
    Connect(owner->GetVar(name)->ChangeSignal(), [this](Variant*) { UpdateTouchRect(); });
  }
  UpdateTouchRect();
}

void TouchHandlerArcadeComponent::UpdateTouchRect() {
  // Example: a position of (100, 200), a size of (50, 40) and the default padding give left 80,
  // top 195, right 170 and bottom 255.
  m_touchRect = Rect(m_position->x, m_position->y, m_position->x + m_size->x, m_position->y + m_size->y);
  m_touchRect.Expand(*m_padding);
}

void TouchHandlerArcadeComponent::OnInput(VariantList* list) {
  const int32_t kind = (*list)[0].GetInt32();
  // Only press, release and move (kinds 0 to 2) with a uint32 finger get through.
  if ((*list)[2].GetKind() != VARIANT_UINT32 || kind < GUI_MESSAGE_CLICK_START ||
      kind > GUI_MESSAGE_CLICK_MOVE) {
    return;
  }
  const Vec2 point = (*list)[1].GetVec2();
  const auto finger = static_cast<int32_t>((*list)[2].GetUInt32());
  TouchInputTrackInfo& touch = *GetApp()->GetTouchInputTrackInfo(finger);

  // A finger that this entity itself claimed does not count as taken.
  const bool claimedElsewhere = touch.IsHandled() && touch.GetHandlingEntity() != GetParent();
  if (claimedElsewhere || touch.HasSecondaryClaim()) {
    // Without its own claim the component yields the tracked finger; with the claim it keeps its
    // state and only ignores the event.
    if (!ClaimsFingers() && finger == m_trackedFinger) {
      LetGo(point, finger);
    }
    return;
  }

  // This is the first-finger path, and its default case is the press.
  if (m_trackedFinger == kNoFinger || finger == m_trackedFinger) {
    switch (kind) {
      case GUI_MESSAGE_CLICK_END: Lift(point, finger, touch); break;
      case GUI_MESSAGE_CLICK_MOVE:
        if (!IsDisabled()) {
          Move(point, finger, touch);
        }
        break;
      default:
        if (!IsDisabled()) {
          Press(point, finger, touch);
        }
        break;
    }
    return;
  }

  // Reached only while another finger is tracked, so every case here belongs to the pinch.
  switch (kind) {
    case GUI_MESSAGE_CLICK_END:
      if (finger == m_secondFinger) {
        m_secondFinger = kNoFinger;
        EndPinch();
      }
      break;
    case GUI_MESSAGE_CLICK_MOVE:
      if (!IsDisabled()) {
        PinchStep(finger);
      }
      break;
    default:
      if (!IsDisabled()) {
        AddSecondFinger(point, finger);
      }
      break;
  }
}

void TouchHandlerArcadeComponent::Press(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch) {
  // "touchOver" set while no finger is tracked means the state is out of step, so the press is
  // dropped with a log.
  if (m_touchOver->GetUInt32() != 0) {
    LogMessage("Ignoring click start because we're already 'down'.  Shouldn't be possible really.");
    return;
  }
  if (!m_touchRect.ContainsPoint(point)) {
    return;
  }
  // When the same unclaimed finger is pressed again, the old touch ends before the new one starts.
  if (!ClaimsFingers() && finger == m_trackedFinger) {
    LetGo(point, finger);
  }
  StartTouch(point, finger, touch);
}

void TouchHandlerArcadeComponent::Move(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch) {
  const bool inside = m_touchRect.ContainsPoint(point);
  // OnInput routes here only with the tracked finger or with none tracked, so this branch is a
  // finger sliding in while nothing is tracked.
  if (finger != m_trackedFinger) {
    if (*m_allowSlideOns != 0 && inside) {
      StartTouch(point, finger, touch);
    }
    return;
  }
  if (inside) {
    VariantList list = MakeVariantList4(Variant(point), Variant(GetParent()),
                                        Variant(static_cast<uint32_t>(finger)), Variant(uint32_t{1}));
    GetParent()->GetVariables().CallFunctionIfPresent("OnOverMove", &list);
    return;
  }
  // Leaving the rectangle ends the touch with flag 0; the claim is released only if the handler
  // left the component alive.
  m_touchOver->SetUInt32(0);
  if (!FireEvent("OnOverEnd", point, finger, false)) {
    return;
  }
  ForgetFingers();
  if (ClaimsFingers()) {
    touch.MarkHandled(false, nullptr);
  }
}

void TouchHandlerArcadeComponent::Lift(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch) {
  if (finger != m_trackedFinger) {
    return;
  }
  const bool inside = m_touchRect.ContainsPoint(point);
  m_touchOver->SetUInt32(0);
  // "OnTouchEnd" follows only for a lift inside, and only when "OnOverEnd" did not remove the
  // component.
  if (!FireEvent("OnOverEnd", point, finger, inside) ||
      (inside && !FireEvent("OnTouchEnd", point, finger, true))) {
    return;
  }
  ForgetFingers();
  if (ClaimsFingers()) {
    touch.MarkHandled(false, nullptr);
  }
}

void TouchHandlerArcadeComponent::LetGo(const Vec2& point, int32_t finger) {
  m_touchOver->SetUInt32(0);
  if (FireEvent("OnOverEnd", point, finger, false)) {
    ForgetFingers();
  }
}

void TouchHandlerArcadeComponent::StartTouch(const Vec2& point, int32_t finger, TouchInputTrackInfo& touch) {
  m_touchOver->SetUInt32(1);
  if (ClaimsFingers()) {
    touch.MarkHandled(true, GetParent());
  }
  // The finger is tracked before the events fire, so handlers already see it as tracked.
  m_trackedFinger = finger;
  if (FireEvent("OnTouchStart", point, finger, true)) {
    FireEvent("OnOverStart", point, finger, true);
  }
}

void TouchHandlerArcadeComponent::AddSecondFinger(const Vec2& point, int32_t finger) {
  if (m_secondFinger != kNoFinger) {
    LogMessage("Ignoring finger, already tracking two");
    return;
  }
  if (!m_touchRect.ContainsPoint(point)) {
    return;
  }
  m_secondFinger = finger;
  // Both baselines come from the fingers' track info, the same source PinchStep reads, and not
  // from the event point.
  m_trackedLastPosition = GetApp()->GetTouchInputTrackInfo(m_trackedFinger)->GetPosition();
  m_secondLastPosition = GetApp()->GetTouchInputTrackInfo(m_secondFinger)->GetPosition();
}

void TouchHandlerArcadeComponent::PinchStep(int32_t finger) {
  if (finger != m_secondFinger) {
    return;
  }
  const Vec2 trackedPosition = GetApp()->GetTouchInputTrackInfo(m_trackedFinger)->GetPosition();
  const Vec2 secondPosition = GetApp()->GetTouchInputTrackInfo(m_secondFinger)->GetPosition();
  const float lastDistance = m_trackedLastPosition.DistanceTo(m_secondLastPosition);
  const float distance = trackedPosition.DistanceTo(secondPosition);
  // Example: on a 1280x720 screen the diagonal is about 1468.6, so 5 % is about 73 pixels; fingers
  // going from 200 to 300 apart give a change of -0.068, which starts the pinch and reports
  // +0.068.
  const float change = (lastDistance - distance) / GetScreenSize().Length();
  // Once pinching, every step is reported, however small.
  if (!m_pinching && std::fabs(change) <= kPinchThreshold) {
    return;  // small moves add up until the threshold is crossed
  }
  // The baselines move only when a step is reported, so each reported change is measured since the
  // previous one.
  m_trackedLastPosition = trackedPosition;
  m_secondLastPosition = secondPosition;
  if (!m_pinching) {
    m_pinching = true;
    // If "OnPinchStart" removed the component, "OnPinchMod" is not fired.
    if (!FireOnEntity("OnPinchStart", nullptr)) {
      return;
    }
  }
  VariantList list = MakeVariantList2(Variant(GetParent()), Variant(-change));
  FireOnEntity("OnPinchMod", &list);
}

void TouchHandlerArcadeComponent::EndPinch() {
  if (m_pinching) {
    // The flag is cleared before the call, so nothing is written after a handler that may remove
    // the component.
    m_pinching = false;
    FireOnEntity("OnPinchEnd", nullptr);
  }
}

void TouchHandlerArcadeComponent::ForgetFingers() {
  m_trackedFinger = kNoFinger;
  m_secondFinger = kNoFinger;
  EndPinch();
}

bool TouchHandlerArcadeComponent::FireEvent(const std::string& name, const Vec2& point, int32_t finger,
                                            bool flag) {
  VariantList list =
      MakeVariantList4(Variant(point), Variant(GetParent()), Variant(static_cast<uint32_t>(finger)),
                       Variant(uint32_t{flag ? 1u : 0u}));
  return FireOnEntity(name, &list);
}

bool TouchHandlerArcadeComponent::FireOnEntity(const std::string& name, VariantList* list) {
  // The watch is taken just before the call, so its result shows whether this handler destroyed
  // the component.
  const Lifetime::Watch life = GetLifetime().MakeWatch();
  GetParent()->GetVariables().CallFunction(name, list);
  return !life.IsOver();
}
