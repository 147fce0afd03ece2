/*
 * Keeps a scroll area's content offset and moves it. The pointer hooks decide which finger owns
 * the area and turn drag deltas into moves. In the direct style a delta goes straight to MoveBy;
 * in the momentum style it feeds a velocity that OnUpdate applies and decays each frame. Travel
 * past the swipe distance marks the touch handled. Bar drags reported by the bar render component
 * turn pointer travel into steps scaled to the whole range. MoveBy alone writes "progress2d" and
 * the children's positions, after clamping the offset into "boundsRect".
 */
#include "components/ScrollComponent.h"

#include <cmath>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/ScrollBarRenderComponent.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityLayout.h"
#include "guikit/HorizontalScrollBar.h"
#include "guikit/Scroll.h"
#include "guikit/ScrollBar.h"

namespace {

// The values of "scrollStyle".
enum ScrollStyle : uint32_t {
  SCROLL_STYLE_MOMENTUM = 0,
  SCROLL_STYLE_DIRECT = 1,
};

enum BarDragKind : uint32_t {
  BAR_DRAG_START = 0,
  BAR_DRAG_END = 1,
};

constexpr float kDefaultFriction = 0.1f;
constexpr float kDefaultPower = 0.15f;
constexpr float kDefaultSwipeDistance = 25.0f;
// Velocity added by one wheel notch, whatever its size.
constexpr float kWheelStep = 10.0f;
// A velocity component below this comes to rest.
constexpr float kRestVelocity = 0.000001f;

float Sign(float value) { return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f); }

// Clamps into [low, high]; a value below low becomes low even when high is below low.
float ClampIntoRange(float value, float low, float high) {
  // With high below low, any value not below low ends at high: value 5, low 0 and high -10 give
  // -10.
  if (value < low) {
    return low;
  }
  return value > high ? high : value;
}

// The fraction of the range that the offset has scrolled; 0 for an empty range.
float ProgressOf(float offset, float low, float high) {
  // In the usual y range (-600, 0), offset -150 gives -(-150 / 600) = 0.25; the bottom bound gives
  // 0 and the top bound gives 1.
  const float range = high - low;
  return range != 0 ? -(offset / range) : 0.0f;
}

TouchInputTrackInfo& TouchRecord(int32_t finger) { return *GetApp()->GetTouchInputTrackInfo(finger); }

// Item 2 of the touch list carries the finger's id.
int32_t FingerOf(VariantList* list) { return static_cast<int32_t>((*list)[2].GetUInt32()); }

const ScrollBarRenderComponent* BarRenderOf(const ScrollBar* bar) {
  return bar != nullptr ? bar->GetRenderComponent() : nullptr;
}

}  // namespace

ScrollComponent::~ScrollComponent() {
  // The touch record is only touched while the app is alive.
  if (m_trackedFinger != -1 && IsAppAlive()) {
    TouchRecord(m_trackedFinger).MarkHandled(false, nullptr);
  }
}

void ScrollComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_offset = Vec2();
  m_velocity = Vec2();
  owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  m_bounds = &GetVar("boundsRect")->GetRect();
  m_style = &GetVarWithDefault("scrollStyle", Variant(uint32_t{SCROLL_STYLE_MOMENTUM}))->GetUInt32();
  m_friction = &GetVarWithDefault("friction", Variant(kDefaultFriction))->GetFloat();
  m_power = &GetVarWithDefault("powerMod", Variant(kDefaultPower))->GetFloat();
  // Written by MoveBy and read by the bar render component for the thumb's position.
  m_progress = GetVar("progress2d");
  m_fingerTracking = &GetVarWithDefault("fingerTracking", Variant(uint32_t{0}))->GetUInt32();
  m_swipeDistance = &GetVarWithDefault("swipeDetectDistance", Variant(kDefaultSwipeDistance))->GetFloat();
  m_holdBack = &GetVarWithDefault("dontScrollUntilSwipeDetected", Variant(uint32_t{0}))->GetUInt32();
  m_eatAllInput = &GetVarWithDefault("eatAllInput", Variant(uint32_t{0}))->GetUInt32();

  ConnectToOwnerFunction<&ScrollComponent::OnOverStart>("OnOverStart");
  ConnectToOwnerFunction<&ScrollComponent::OnOverMove>("OnOverMove");
  ConnectToOwnerFunction<&ScrollComponent::OnOverEnd>("OnOverEnd");
  ConnectToOwnerFunction("OnUpdate", [this](VariantList*) { OnUpdate(); });
  ConnectToOwnerFunction<&ScrollComponent::OnInput>("OnInput");
  ConnectToOwnerFunction<&ScrollComponent::OnFakeScrollToEntity>("OnFakeScrollToEntity");
  // Connected on the component itself rather than on its owner.
  ConnectToFunction("SetProgress", [this](VariantList* list) { SetProgress(list); });
}

void ScrollComponent::MoveBy(const Vec2& delta, bool force) {
  // SetProgress forces the call because it writes the offset directly and passes a zero delta.
  if (delta.x == 0 && delta.y == 0 && !force) {
    return;
  }
  m_offset += delta;
  Rect& bounds = *m_bounds;
  m_offset.x = ClampIntoRange(m_offset.x, bounds.left, bounds.right);
  // Written back into the shared "boundsRect": a top of 50 over a bottom of 0 becomes 0, pinning y
  // at 0.
  bounds.top = std::fmin(bounds.top, bounds.bottom);
  m_offset.y = ClampIntoRange(m_offset.y, bounds.top, bounds.bottom);
  if (auto* scroll = dynamic_cast<Scroll*>(GetParent())) {
    scroll->SetOffset(m_offset);
  }
  m_progress->SetVec2(Vec2(ProgressOf(m_offset.x, bounds.left, bounds.right),
                           ProgressOf(m_offset.y, bounds.top, bounds.bottom)));
  // A handler may add or remove children; walk a copy.
  const std::vector<Entity*> children = GetParent()->GetChildren();
  for (Entity* child : children) {
    // Every child gets the same position, the offset itself.
    child->GetVar("pos2d")->SetVec2(m_offset);
  }
}

void ScrollComponent::UpdateVerticalBarDrag(uint32_t kind, const Vec2& point) {
  // Records the press coordinate so the first move measures travel from it.
  if (kind == BAR_DRAG_START) {
    m_verticalBarDrag = true;
    m_lastBarY = point.y;
  } else if (kind == BAR_DRAG_END) {
    m_verticalBarDrag = false;
  }
}

void ScrollComponent::UpdateHorizontalBarDrag(uint32_t kind, const Vec2& point) {
  if (kind == BAR_DRAG_START) {
    m_horizontalBarDrag = true;
    m_lastBarX = point.x;
  } else if (kind == BAR_DRAG_END) {
    m_horizontalBarDrag = false;
  }
}

float ScrollComponent::GetVerticalBarLength() const {
  const auto* scroll = dynamic_cast<const Scroll*>(GetParent());
  const ScrollBarRenderComponent* bar = scroll != nullptr ? BarRenderOf(scroll->GetVerticalBar()) : nullptr;
  // This height includes the cap margins that the render component adds above and below the thumb.
  return bar != nullptr ? bar->GetBarRect().GetHeight() : 0.0f;
}

float ScrollComponent::GetHorizontalBarLength() const {
  const auto* scroll = dynamic_cast<const Scroll*>(GetParent());
  const ScrollBarRenderComponent* bar = scroll != nullptr ? BarRenderOf(scroll->GetHorizontalBar()) : nullptr;
  return bar != nullptr ? bar->GetBarRect().GetWidth() : 0.0f;
}

bool ScrollComponent::IsOtherFingerTracked(int32_t finger) const {
  return *m_fingerTracking != 0 && m_trackedFinger != -1 && m_trackedFinger != finger;
}

void ScrollComponent::ClearSwipe() {
  // Without a detected swipe the movement total is kept, so travel from earlier touches counts
  // toward the next.
  if (m_swipeDetected) {
    m_swipeDetected = false;
    m_movementTotal = Vec2();
  }
}

void ScrollComponent::OnOverStart(VariantList* list) {
  const int32_t finger = FingerOf(list);
  if (IsOtherFingerTracked(finger)) {
    return;
  }
  TouchInputTrackInfo& touch = TouchRecord(finger);
  // Claims the finger at the press only with tracking on, no finger claimed, no holding back and
  // "eatAllInput" set. A finger already handled elsewhere makes the area ignore this press.
  if (*m_fingerTracking != 0 && m_trackedFinger == -1 && *m_holdBack == 0 && *m_eatAllInput != 0) {
    if (touch.IsHandled()) {
      return;
    }
    touch.MarkHandled(true, GetParent());
    m_trackedFinger = finger;
  }
  // Released in OnOverEnd.
  touch.SetSecondaryClaim(true, GetParent());
  ClearSwipe();
  m_lastPointer = (*list)[0].GetVec2();
}

Vec2 ScrollComponent::ScreenPointOf(const Vec2& point) const {
  // The touch handler reports the pointer in the box of the area's parent.
  Vec2 screenPoint = point;
  AccumulateScreenPos(GetParent()->GetParent(), screenPoint);
  return screenPoint;
}

float ScrollComponent::BarDragStep(float coordinate, float& lastCoordinate, float windowLength,
                                   float barLength, float range) {
  // The last coordinate is updated even when the bar cannot move, so travel never piles up.
  const float travel = coordinate - lastCoordinate;
  lastCoordinate = coordinate;
  // A bar as long as the window has nowhere to go.
  const float freeLength = windowLength - barLength;
  if (!(freeLength > 0)) {
    return 0.0f;
  }
  // A window of 300 and a bar of 129 leave 171 free. Travel of +17.1 is a share of 0.1, and a
  // range of 600 gives -60, moving the offset toward the top bound.
  const float share = ClampIntoRange(std::fabs(travel) / freeLength, 0.0f, 1.0f);
  return -range * Sign(travel) * share;
}

void ScrollComponent::OnOverMove(VariantList* list) {
  const int32_t finger = FingerOf(list);
  const Vec2 point = (*list)[0].GetVec2();
  const Rect& bounds = *m_bounds;
  // A bar drag takes over the move; its velocity is applied at once and zeroed, so no momentum is
  // left. The vertical drag wins when both are set.
  if (m_verticalBarDrag || m_horizontalBarDrag) {
    const Vec2 screenPoint = ScreenPointOf(point);
    if (m_verticalBarDrag) {
      m_velocity.y += BarDragStep(screenPoint.y, m_lastBarY, m_size->y, GetVerticalBarLength(),
                                  bounds.bottom - bounds.top);
    } else {
      m_velocity.x += BarDragStep(screenPoint.x, m_lastBarX, m_size->x, GetHorizontalBarLength(),
                                  bounds.right - bounds.left);
    }
    MoveBy(m_velocity, false);
    m_velocity = Vec2();
    return;
  }
  // With tracking on, the first move claims a finger not yet handled, and moves from other fingers
  // are ignored.
  if (*m_fingerTracking != 0) {
    if (m_trackedFinger == -1) {
      if (TouchRecord(finger).IsHandled()) {
        return;
      }
      m_trackedFinger = finger;
    } else if (m_trackedFinger != finger) {
      return;
    }
  }
  const Vec2 delta = point - m_lastPointer;
  if (*m_style == SCROLL_STYLE_DIRECT) {
    ApplyDirectMove(delta);
  } else {
    // A 20-pixel delta at "powerMod" 0.15 adds 3 to the velocity.
    m_velocity += delta * *m_power;
    m_movementTotal += delta;
  }
  m_lastPointer = point;
  // At the default of 25, once the summed travel exceeds 25 pixels the touch is marked handled,
  // and this repeats on every later move.
  if (*m_swipeDistance != 0 && m_movementTotal.Length() > *m_swipeDistance) {
    m_swipeDetected = true;
    TouchRecord(finger).MarkHandled(true, GetParent());
  }
}

void ScrollComponent::OnOverEnd(VariantList* list) {
  const int32_t finger = FingerOf(list);
  if (IsOtherFingerTracked(finger)) {
    return;
  }
  TouchRecord(finger).SetSecondaryClaim(false, GetParent());
  ClearSwipe();
  m_trackedFinger = -1;
}

bool ScrollComponent::IsHeldBack() const {
  // Only a zero swipe distance holds a direct move back.
  return !m_swipeDetected && *m_swipeDistance == 0 && *m_holdBack != 0;
}

void ScrollComponent::ApplyDirectMove(const Vec2& delta) {
  // While held back the velocity keeps gathering, and the first move not held back applies it all
  // at once.
  m_velocity += delta;
  m_movementTotal += delta;
  if (!IsHeldBack()) {
    MoveBy(m_velocity, false);
    m_velocity = Vec2();
  }
}

void ScrollComponent::OnFakeScrollToEntity(VariantList* list) {
  const Vec2 start = (*list)[0].GetVec2();
  const Vec2 end = (*list)[1].GetVec2();
  m_lastPointer = start;
  // During a bar drag the move is reversed: start y 100 and end y 40 move the offset by +60
  // instead of -60.
  const float direction = m_verticalBarDrag || m_horizontalBarDrag ? -1.0f : 1.0f;
  ApplyDirectMove((end - start) * direction);
  m_lastPointer = end;
}

void ScrollComponent::OnInput(VariantList* list) {
  const int32_t kind = (*list)[0].GetInt32();
  if (kind == GUI_MESSAGE_CLICK_END) {
    m_verticalBarDrag = false;
    m_horizontalBarDrag = false;
  } else if (kind == GUI_MESSAGE_MOUSE_WHEEL) {
    // Only the sign counts after truncation, so -3 adds -10 and a value between -1 and 1 adds
    // nothing. The step also counts toward swipe travel on both axes.
    const float step = kWheelStep * Sign(std::trunc(InputEventIntParmAsFloat(list)));
    m_velocity.y += step;
    m_movementTotal += Vec2(step, step);
  }
}

void ScrollComponent::OnUpdate() {
  // Only the momentum style applies velocity here.
  if (*m_style != SCROLL_STYLE_MOMENTUM) {
    return;
  }
  // Held back while a touch is down and no swipe has been detected.
  if (!m_swipeDetected && GetApp()->CountActiveTouches() > 0 && *m_swipeDistance != 0 && *m_holdBack != 0) {
    return;
  }
  const float factor = GetApp()->GetGameTimer().GetDeltaFactor();
  MoveBy(m_velocity * factor, false);
  // At friction 0.1, a delta factor of 1 keeps 90% of the velocity and a factor of 2 keeps 80%.
  m_velocity.ScaleInPlace(1 - *m_friction * factor);
  // Near-zero components snap to 0 so the area comes to rest.
  if (std::fabs(m_velocity.x) < kRestVelocity) {
    m_velocity.x = 0;
  }
  if (std::fabs(m_velocity.y) < kRestVelocity) {
    m_velocity.y = 0;
  }
}

void ScrollComponent::SetProgress(VariantList* list) {
  const Vec2 progress = (*list)[0].GetVec2();
  const Rect& bounds = *m_bounds;
  // Progress (0, 0) gives the right and bottom bounds, and (1, 1) the left and top ones; 0.25 in
  // (-600, 0) gives y -150.
  m_offset.x = bounds.right - (bounds.right - bounds.left) * progress.x;
  m_offset.y = bounds.bottom - (bounds.bottom - bounds.top) * progress.y;
  // Forced so that the new offset is clamped and published.
  MoveBy(Vec2(), true);
}
