/*
 * Overrides only the rectangle hook, widening the inherited box to take in a scroll area's
 * vertical bar.
 */
#include "components/FilterInputForScrollComponent.h"

#include "components/ScrollBarRenderComponent.h"
#include "guikit/Scroll.h"
#include "guikit/ScrollBar.h"

Rect FilterInputForScrollComponent::GetFilterRect(const Vec2& origin) const {
  Rect rect = FilterInputComponent::GetFilterRect(origin);
  const auto* scroll = dynamic_cast<const Scroll*>(GetParent());
  const ScrollBar* bar = scroll != nullptr ? scroll->GetVerticalBar() : nullptr;
  if (bar != nullptr && bar->GetRenderComponent() != nullptr) {
    // Only the right edge moves: for example, a box from 0 to 200 with a 12-wide bar ends at 212.
    rect.right += bar->GetRenderComponent()->GetBarRect().GetWidth();
  }
  return rect;
}
