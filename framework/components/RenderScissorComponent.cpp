/*
 * Clips the drawing of its entity to the entity's box and undoes the clip afterwards, using a clip
 * stack. The filter hook flushes queued drawing, turns the parent-relative box into physical
 * screen pixels cut to the screen, and pushes it as a clip. The post-render hook flushes again and
 * pops that clip. Flushing before each change makes drawing queued under the old clip render under
 * it.
 */
#include "components/RenderScissorComponent.h"

#include <algorithm>

#include "core/ScalarMath.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderStacks.h"
#include "graphics/ScreenMetrics.h"

namespace {

// The edge moved into [low, high] and made a 16-bit pixel number.
uint16_t ClampedEdge(float edge, float low, float high) {
  return static_cast<uint16_t>(TruncateToInt32(std::clamp(edge, low, high)));
}

}  // namespace

void RenderScissorComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  // Paired with RemoveFilter in OnRemove.
  owner->AddFilter();
  ConnectToOwnerFunction("FilterOnRender", [this](VariantList* list) { OnFilterRender(list); });
  ConnectToOwnerFunction("PostOnRender", [this](VariantList* list) { OnPostRender(list); });
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  owner->GetVar("alignment")->GetUInt32();
  owner->GetVarWithDefault("ScissorMode", Variant(uint32_t{0}));
}

void RenderScissorComponent::OnRemove() {
  GetParent()->RemoveFilter();
  EntityComponent::OnRemove();
}

void RenderScissorComponent::OnFilterRender(VariantList* list) {
  FlushGlobalBatcher();
  // Item 0 of the render list is the parent's corner; adding "pos2d" gives the box's top-left
  // before scaling.
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  const Rect box =
      ScaleRectToPhysicalScreen(Rect(corner.x, corner.y, corner.x + m_size->x, corner.y + m_size->y));
  // Cut to the screen before the edges become 16-bit: a box reaching past an edge would wrap.
  const Rect screen = ScaleRectToPhysicalScreen(GetScreenRect());
  // min and max put the edges in order, so a negative size still gives a non-negative width: left
  // 300 and right 200 become 200 and 300, width 100. A box wholly right of an 800-pixel screen
  // clamps both edges to 800, giving width 0.
  const uint16_t left = ClampedEdge(std::min(box.left, box.right), screen.left, screen.right);
  const uint16_t top = ClampedEdge(std::min(box.top, box.bottom), screen.top, screen.bottom);
  const uint16_t right = ClampedEdge(std::max(box.left, box.right), screen.left, screen.right);
  const uint16_t bottom = ClampedEdge(std::max(box.top, box.bottom), screen.top, screen.bottom);
  ScissorRect clip;
  clip.x = left;
  clip.y = top;
  // Both edges were clamped into the same range and right is the larger, so the difference cannot
  // go negative.
  clip.width = static_cast<uint16_t>(right - left);
  clip.height = static_cast<uint16_t>(bottom - top);
  PushClipRect(clip);
}

void RenderScissorComponent::OnPostRender(VariantList*) {
  FlushGlobalBatcher();
  PopClipRect();
}
