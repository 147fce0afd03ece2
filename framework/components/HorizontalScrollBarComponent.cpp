/*
 * Draws the horizontal scroll bar's thumb from the state that the ScrollBarRenderComponent base
 * keeps: the parent's size and position, the content bounds, the scroll progress and the
 * two-column cap picture. Drags are passed on to the ScrollComponent. Render sizes the thumb by
 * how much wider the content is than the window and places it by the horizontal progress. It draws
 * the two caps and a filled middle, and keeps that middle as the rectangle GetBarRect returns.
 */
#include "components/HorizontalScrollBarComponent.h"

#include <algorithm>

#include "components/ScrollComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/SurfaceAnim.h"

namespace {

// Gap kept from the screen's bottom edge by a bar that would fall off it (768-high layout); the
// bar's own height is not scaled.
constexpr float kScreenEdgeGap = 6;

// A bar without a "disableRender" variable counts as enabled.
bool IsRenderDisabled(Entity* bar) {
  Variant* disabled = bar->GetVariables().FindVar("disableRender");
  return disabled != nullptr && disabled->GetUInt32() != 0;
}

}  // namespace

float HorizontalScrollBarComponent::GetContentRatio() const {
  return ContentRatio(m_bounds->right - m_bounds->left, m_parentSize->x);
}

void HorizontalScrollBarComponent::UpdateDrag(VariantList* list, ScrollComponent* scroll) {
  scroll->UpdateHorizontalBarDrag(static_cast<uint32_t>((*list)[0].GetInt32()), m_pointer);
}

void HorizontalScrollBarComponent::Render(VariantList* list) {
  Entity* bar = GetParent();
  if (!PrepareFrame() || IsRenderDisabled(bar)) {
    return;
  }
  const float ratio = GetContentRatio();
  // Written as "not greater than 1" so that a NaN ratio also hides the thumb; content no wider
  // than the window draws nothing and empties the bar rectangle.
  if (!(ratio > 1)) {
    m_horizontalBarRect = Rect();
    return;
  }
  const float capWidth = m_pieces->GetFrameWidth();
  const float height = m_pieces->GetFrameHeight();
  const float windowWidth = m_parentSize->x;
  const Vec2 corner = (*list)[0].GetVec2() + *m_parentPosition;
  float y = corner.y + m_parentSize->y - height;
  // A thumb that would start at or below the screen's bottom moves up by its own height plus the
  // scaled gap.
  if (y >= GetScreenHeightF()) {
    y -= ScaleYFrom768(kScreenEdgeGap) + height;
  }
  // Window 500 and ratio 4 give 125; ratio 50 would give 10, raised to twice a 20-wide cap (40) so
  // the caps never overlap.
  const float length = std::max(windowWidth / ratio, 2 * capWidth);
  // Progress 0 puts the thumb at the left edge and 1 at the right; window 500, length 125 and
  // progress 0.5 place it 187.5 in.
  const float x = corner.x + (windowWidth - length) * GetProgress().x;
  const float middleLength = length - 2 * capWidth;
  m_pieces->DrawFrame(x, y, 0, 0, m_drawColor, 0, Vec2());
  m_pieces->DrawFrame(x + capWidth + middleLength, y, 1, 0, m_drawColor, 0, Vec2());
  m_horizontalBarRect = Rect(x + capWidth, y, x + capWidth + middleLength, y + height);
  FillRect(m_horizontalBarRect, m_drawColor);
  // Only a bar entity with this exact name gets its "clipRect" set to the thumb's middle.
  if (bar->GetName() == "HorizontalScrollBar") {
    bar->GetVar("clipRect")->SetRect(m_horizontalBarRect);
  }
}
