/*
 * Narrows the inherited filter box to a scroll bar's thumb by overriding the position and size
 * hooks, and sets the mode to 9 when the component is added.
 */
#include "components/FilterInputForScrollBarComponent.h"

#include "components/ScrollBarRenderComponent.h"
#include "guikit/ScrollBar.h"

namespace {

constexpr uint32_t kThumbOnlyMode = 9;

// The thumb's rectangle when the entity is a bar with its render component; else empty.
Rect ThumbRectOf(Entity* entity) {
  // Any other entity type, or a bar without its render component, gives a default Rect, and so an
  // empty box.
  const auto* bar = dynamic_cast<const ScrollBar*>(entity);
  const ScrollBarRenderComponent* render = bar != nullptr ? bar->GetRenderComponent() : nullptr;
  return render != nullptr ? render->GetBarRect() : Rect();
}

}  // namespace

void FilterInputForScrollBarComponent::OnAdd(Entity* owner) {
  FilterInputComponent::OnAdd(owner);
  // Written after the base OnAdd has bound its pointer to "mode", so each event reads 9 unless
  // something changes it later.
  GetVar("mode")->SetUInt32(kThumbOnlyMode);
  SetDebugOverlay(false);
}

Vec2 FilterInputForScrollBarComponent::GetFilterPos() const {
  const Rect thumb = ThumbRectOf(GetParent());
  return Vec2(thumb.left, thumb.top);
}

Vec2 FilterInputForScrollBarComponent::GetFilterSize() const {
  const Rect thumb = ThumbRectOf(GetParent());
  return Vec2(thumb.GetWidth(), thumb.GetHeight());
}
