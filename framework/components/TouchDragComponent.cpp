/*
 * Turns one finger's drag on the entity into step events. OnInput routes press, move and release
 * by kind. Press claims an unhandled finger inside the rectangle, fires "OnOverStart" and records
 * where and when the finger went down. Moves then report steps through Step, and Release ends the
 * drag with "OnOverEnd" and may report a tap. m_trackedFinger is the shared state, with kNoFinger
 * meaning no drag, and each call into the entity is followed by a lifetime check because a handler
 * can remove this component.
 */
#include "components/TouchDragComponent.h"

#include <utility>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"

namespace {

// A release sooner than this after the press is a tap.
constexpr uint32_t kTapMs = 150;

// Presses are timed on the game timer while the game tick runs, else on the system timer.
uint32_t DefaultTickMs() { return AppTickMs(AppGameTickRunning() != 0 ? TIMER_GAME : TIMER_SYSTEM); }

}  // namespace

TouchDragComponent::~TouchDragComponent() {
  BaseApp* app = GetAppIfCreated();
  // The app is null-checked so that a teardown after the application is gone does not reach its
  // track info.
  if (m_trackedFinger != kNoFinger && app != nullptr) {
    app->GetTouchInputTrackInfo(m_trackedFinger)->MarkHandled(false, nullptr);
  }
}

void TouchDragComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_disabled = &GetVar("disabled")->GetUInt32();
  GetVar("visualStyle")->GetUInt32();
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  m_swapXAndY = &GetVar("swapXAndY")->GetUInt32();
  m_reverseX = &GetVar("reverseX")->GetUInt32();
  m_reverseY = &GetVar("reverseY")->GetUInt32();
  m_padding = &owner->GetVar("touchPadding")->GetRect();
  GetFunction("OnTouchDragUpdate");
  GetFunction("OnTapToggleUpdate");
  ConnectToOwnerFunction<&TouchDragComponent::OnInput>("OnInput");
}

void TouchDragComponent::OffsetLastTouchPos(double x, double y) {
  // Example: a last position of (100, 50) offset by (10, 0) becomes (110, 50), so a move to (115,
  // 50) reports a step of (5, 0).
  m_lastPosition += Vec2(static_cast<float>(x), static_cast<float>(y));
}

void TouchDragComponent::OnInput(VariantList* list) {
  const Vec2 point = (*list)[1].GetVec2();
  Variant& fingerItem = (*list)[2];
  const auto finger =
      static_cast<int32_t>(fingerItem.GetKind() == VARIANT_UINT32 ? fingerItem.GetUInt32() : 0);
  switch ((*list)[0].GetInt32()) {
    case GUI_MESSAGE_CLICK_START:
      if (*m_disabled == 0) {
        Press(point, finger);
      }
      break;
    case GUI_MESSAGE_CLICK_MOVE:
      if (*m_disabled != 0) {
        // While disabled, a move ends the drag of the tracked finger; EndDrag ignores any other
        // finger.
        EndDrag(point, finger);
      } else if (finger == m_trackedFinger) {
        Step(point, "OnTouchDragUpdate");
      }
      break;
    case GUI_MESSAGE_CLICK_END: Release(point, finger); break;
    default: break;
  }
}

void TouchDragComponent::Press(const Vec2& point, int32_t finger) {
  TouchInputTrackInfo& touch = *GetApp()->GetTouchInputTrackInfo(finger);
  // One drag at a time, no finger another handler already marked, and only presses inside the
  // rectangle.
  if (m_trackedFinger != kNoFinger || touch.IsHandled() || !GetTouchRect().ContainsPoint(point)) {
    return;
  }
  touch.MarkHandled(true, nullptr);
  const Lifetime::Watch life = GetLifetime().MakeWatch();
  VariantList list =
      MakeVariantList3(Variant(point), Variant(GetParent()), Variant(static_cast<uint32_t>(finger)));
  GetParent()->GetVariables().CallFunction("OnOverStart", &list);
  // A handler that removed this component stops the press here, before any member is written.
  if (life.IsOver()) {
    return;
  }
  m_lastPosition = point;
  m_trackedFinger = finger;
  m_pressTime = DefaultTickMs();
}

void TouchDragComponent::Release(const Vec2& point, int32_t finger) {
  // Only the dragging finger can tap: a release of any other says nothing of this drag.
  if (finger != m_trackedFinger) {
    return;
  }
  const Lifetime::Watch life = GetLifetime().MakeWatch();
  EndDrag(point, finger);
  // Unsigned tick difference: pressed at 1000 and released at 1120 gives 120 < 150, which is a
  // tap.
  if (!life.IsOver() && m_tapToggle && DefaultTickMs() - m_pressTime < kTapMs) {
    Step(point, "OnTapToggleUpdate");
  }
}

void TouchDragComponent::Step(const Vec2& point, const char* function) {
  // The swap happens before the reversals, so reverseX negates what was the y step: (3, -4)
  // becomes (-4, 3), then (4, 3).
  Vec2 step = point - m_lastPosition;
  m_lastPosition = point;
  if (*m_swapXAndY != 0) {
    std::swap(step.x, step.y);
  }
  if (*m_reverseX != 0) {
    step.x = -step.x;
  }
  if (*m_reverseY != 0) {
    step.y = -step.y;
  }
  VariantList list = MakeVariantList2(Variant(static_cast<EntityComponent*>(this)), Variant(step));
  GetVariables().CallFunction(function, &list);
}

void TouchDragComponent::EndDrag(const Vec2& point, int32_t finger) {
  if (finger != m_trackedFinger) {
    return;
  }
  // Cleared before the call, so nothing of the component is written after a handler that may
  // remove it.
  m_trackedFinger = kNoFinger;
  VariantList list =
      MakeVariantList3(Variant(point), Variant(GetParent()), Variant(static_cast<uint32_t>(finger)));
  GetParent()->GetVariables().CallFunction("OnOverEnd", &list);
}

Rect TouchDragComponent::GetTouchRect() const {
  // Built on each press rather than cached, so it always uses the current position, size and
  // padding.
  Rect rect(m_position->x, m_position->y, m_position->x + m_size->x, m_position->y + m_size->y);
  rect.Expand(*m_padding);
  return rect;
}
