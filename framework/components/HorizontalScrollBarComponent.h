#pragma once

#include "components/ScrollBarRenderComponent.h"

// The horizontal scroll bar's thumb (registered as "ScrollBarRender" too): along the bottom edge
// of its parent's window, the caps taken as two columns of the shared picture, never mirrored.
// A bar entity whose "disableRender" is non-zero draws nothing.
class HorizontalScrollBarComponent : public ScrollBarRenderComponent {
public:
  HorizontalScrollBarComponent() : ScrollBarRenderComponent(false, Vec2i(2, 1)) {}

  // Cleared while no thumb is drawn.
  Rect GetBarRect() const override { return m_horizontalBarRect; }
  void Render(VariantList* list) override;
  void UpdateDrag(VariantList* list, ScrollComponent* scroll) override;
  float GetContentRatio() const override;

private:
  Rect m_horizontalBarRect;
};
