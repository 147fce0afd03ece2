#pragma once

#include "core/Lifetime.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class Variant;
class VariantList;

// "Slider": a horizontal slider. Its thumb, a child entity with a touch handler that claims the
// finger for the thumb and fires "OnTouchStart" and "OnTouchEnd", is dragged along the entity's
// "size2d".x (positive) by the finger it claimed; the component's "progress" (0 at the left end,
// 1 at the right) follows it, and setting "progress" moves the thumb's "pos2d".x to
// "progress" * "size2d".x.
//
// The thumb is the entity's "sliderButton" when the component is added, then whatever entity the
// component's own "sliderButton" is set to. A slider without a thumb, or whose thumb died, does
// nothing; one of width 0 has "progress" 0.
class SliderComponent : public EntityComponent {
public:
  SliderComponent() : EntityComponent("Slider") {}

  void OnAdd(Entity* owner) override;

private:
  void AdoptThumb(Entity* thumb);
  // The thumb, or null when there is none or it died.
  Entity* GetThumb() const;
  void PlaceThumb();
  void OnThumbTouch(VariantList* list, bool dragging);
  void OnInput(VariantList* list);
  void DragTo(const Vec2& point);
  bool IsClaimedByThumb(Variant& fingerItem) const;

  Vec2* m_size = nullptr;
  Variant* m_progress = nullptr;
  Entity* m_thumb = nullptr;
  Lifetime::Watch m_thumbLife;
  Vec2 m_lastPosition;
  bool m_dragging = false;
};
