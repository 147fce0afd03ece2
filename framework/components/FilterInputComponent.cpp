/*
 * Decides, for each pointer event, whether the entity and its subtree get it. The mode picks a row
 * of kModeRules, which names the kinds to test, the hit test to run and the answer for untested
 * kinds. OnFilterInput writes that verdict into item 3 of the event. Tests A and B record their
 * last point and outcome, and A also records its rectangle, for DrawDebugOverlay. AddFilter on add
 * pairs with RemoveFilter on remove.
 */
#include "components/FilterInputComponent.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Alignment.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ImmediateDraw.h"
#include "runtime/ErrorReport.h"

namespace {

// Side length of the debug square that is centred on the last tested point.
constexpr float kDebugSquareSize = 10;
constexpr PackedColor kDebugPassedColor = 0xFFFFFFFF;
constexpr PackedColor kDebugRefusedColor = 0x000000FF;

enum class FilterTest { kNone, kA, kB, kC, kD };

struct ModeRule {
  FilterTest test;
  // Whether the release (kind 1) and the move (kind 2) are tested; down and wheel always are.
  bool testsRelease;
  bool testsMove;
  // What the kinds without a test get.
  DeliveryFilterResult otherKinds;
};

// Indexed by the mode value, so the row order must match the mode numbers; kModeCount bounds the
// lookup.
constexpr ModeRule kModeRules[] = {
    {FilterTest::kB, true, true, DELIVERY_FILTER_PASS},                // 0
    {FilterTest::kA, false, true, DELIVERY_FILTER_PASS},               // 1
    {FilterTest::kNone, false, false, DELIVERY_FILTER_SKIP},           // 2
    {FilterTest::kNone, false, false, DELIVERY_FILTER_SKIP_CHILDREN},  // 3
    {FilterTest::kNone, false, false, DELIVERY_FILTER_PASS},           // 4
    {FilterTest::kB, true, true, DELIVERY_FILTER_SKIP_CHILDREN},       // 5
    {FilterTest::kB, true, true, DELIVERY_FILTER_PASS},                // 6
    {FilterTest::kA, true, true, DELIVERY_FILTER_PASS},                // 7
    {FilterTest::kC, true, true, DELIVERY_FILTER_PASS},                // 8
    {FilterTest::kD, true, false, DELIVERY_FILTER_SKIP},               // 9
};
constexpr uint32_t kModeCount = sizeof(kModeRules) / sizeof(kModeRules[0]);
// Mode 5 skips the subtree whatever its test finds.
constexpr uint32_t kModeTestThenSkipChildren = 5;

// Down and wheel are tested whenever the row has a test. A kNone row tests no kind, so every event
// of that mode gets otherKinds, and message kinds not listed are never tested.
bool IsTestedKind(const ModeRule& rule, int32_t kind) {
  switch (kind) {
    case GUI_MESSAGE_CLICK_START:
    case GUI_MESSAGE_MOUSE_WHEEL: return rule.test != FilterTest::kNone;
    case GUI_MESSAGE_CLICK_END: return rule.testsRelease;
    case GUI_MESSAGE_CLICK_MOVE: return rule.testsMove;
    default: return false;
  }
}

// A root entity, or a parent without "pos2d", counts as placed at (0, 0).
Vec2 ParentPosition(Entity* entity) {
  Entity* parent = entity->GetParent();
  return parent != nullptr ? parent->GetVarWithDefault("pos2d", Variant(Vec2(0, 0)))->GetVec2() : Vec2(0, 0);
}

}  // namespace

void FilterInputComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  owner->AddFilter();
  ConnectToOwnerFunction("FilterOnInput", [this](VariantList* list) { OnFilterInput(list); });
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  m_alignment = &owner->GetVar("alignment")->GetUInt32();
  // The default applies only when "mode" is unset; the pointer is read at every event, so later
  // changes to "mode" apply.
  m_mode = &GetVarWithDefault("mode", Variant(uint32_t{1}))->GetUInt32();
  m_clipRect = &GetVar("clipRect")->GetRect();
  ConnectToOwnerFunction<&FilterInputComponent::DrawDebugOverlay>("OnRender");
}

void FilterInputComponent::OnRemove() {
  GetParent()->RemoveFilter();
  EntityComponent::OnRemove();
}

Rect FilterInputComponent::GetFilterRect(const Vec2& origin) const {
  const Vec2 corner = origin + GetFilterPos();
  const Vec2 size = GetFilterSize();
  return Rect(corner.x, corner.y, corner.x + size.x, corner.y + size.y);
}

void FilterInputComponent::OnFilterInput(VariantList* list) {
  Variant& result = (*list)[3];
  if (result.GetUInt32() == DELIVERY_FILTER_SKIP) {
    return;  // an earlier filter of this entity refused
  }
  const uint32_t mode = *m_mode;
  // For example, mode 10 with ten rows is reported and the event passes unchanged.
  if (mode >= kModeCount) {
    ReportError("FilterInputComponent: Unknown mode %d", static_cast<int>(mode));
    return;
  }
  const ModeRule& rule = kModeRules[mode];
  const int32_t kind = (*list)[0].GetInt32();
  if (!IsTestedKind(rule, kind)) {
    // PASS is never written, so a verdict left by an earlier filter stays. For example, mode 3 on
    // a down event writes SKIP_CHILDREN.
    if (rule.otherKinds != DELIVERY_FILTER_PASS) {
      result.SetUInt32(rule.otherKinds);
    }
    return;
  }
  const Vec2 pointer = (*list)[1].GetVec2();
  bool inside = false;
  switch (rule.test) {
    case FilterTest::kA: inside = TestA(pointer); break;
    case FilterTest::kB: inside = TestB(pointer); break;
    case FilterTest::kC: inside = TestC(pointer); break;
    // Only kD reaches the default branch, because rows with kNone never get past IsTestedKind.
    default: inside = TestD(pointer); break;
  }
  // A miss writes SKIP; a hit leaves the result as it was rather than writing PASS.
  if (!inside) {
    result.SetUInt32(DELIVERY_FILTER_SKIP);
  } else if (kind == GUI_MESSAGE_MOUSE_WHEEL) {
    // Only a wheel event that hits claims the mouse record.
    GetApp()->GetMouseInputTrackInfo(0)->MarkHandled(true, GetParent());
  }
  // This also overwrites a miss's SKIP: in mode 5 the entity itself still gets the event, and only
  // its subtree does not.
  if (mode == kModeTestThenSkipChildren) {
    result.SetUInt32(DELIVERY_FILTER_SKIP_CHILDREN);
  }
}

Vec2 FilterInputComponent::OriginOfBox() const {
  Vec2 origin(0, 0);
  // Offsets start at the entity's parent, so the entity's own "pos2d" enters only through
  // GetFilterRect.
  AccumulateParentOffsets(GetParent()->GetParent(), origin);
  return origin + AlignmentOffset(GetFilterSize(), *m_alignment);
}

bool FilterInputComponent::TestA(const Vec2& pointer) {
  const Vec2 origin = OriginOfBox();
  // For example, with origin (100, 50), pointer (10, 5), "pos2d" (0, 0) and "size2d" (20, 20), the
  // point (110, 55) lies inside (100, 50)-(120, 70).
  m_lastPoint = origin + pointer;
  m_lastRect = GetFilterRect(origin);
  m_lastPassed = m_lastRect.ContainsPoint(m_lastPoint);
  return m_lastPassed;
}

bool FilterInputComponent::TestB(const Vec2& pointer) {
  // The component's clipRect is compared in the parent's frame: a parent "pos2d" of (40, 0) plus a
  // pointer of (5, 5) gives (45, 5).
  m_lastPoint = ParentPosition(GetParent()) + pointer;
  m_lastPassed = m_clipRect->ContainsPoint(m_lastPoint);
  return m_lastPassed;
}

bool FilterInputComponent::TestC(const Vec2& pointer) const {
  // Only the clip rectangle's size is used, and the corner comes from GetFilterPos; this test
  // records nothing for the overlay.
  const Vec2 size(m_clipRect->GetWidth(), m_clipRect->GetHeight());
  const Vec2 point = pointer + AlignmentOffset(size, *m_alignment);
  const Vec2 corner = GetFilterPos();
  return Rect(corner.x, corner.y, corner.x + size.x, corner.y + size.y).ContainsPoint(point);
}

bool FilterInputComponent::TestD(const Vec2& pointer) const {
  // Reads the entity's "clipRect", not this component's; an entity without one gets a default
  // Rect.
  const Rect& clip = GetParent()->GetVarWithDefault("clipRect", Variant(Rect()))->GetRect();
  return clip.ContainsPoint(OriginOfBox() + pointer);
}

void FilterInputComponent::DrawDebugOverlay(VariantList*) const {
  if (!m_debugOverlay) {
    return;
  }
  const PackedColor color = m_lastPassed ? kDebugPassedColor : kDebugRefusedColor;
  const float half = kDebugSquareSize / 2;
  // The square's corner sits half a side, 5, up and left of the point, so the square is centred on
  // it.
  OutlineRectXYWH(m_lastPoint.x - half, m_lastPoint.y - half, kDebugSquareSize, kDebugSquareSize, color);
  OutlineRect(m_lastRect, color);
}
