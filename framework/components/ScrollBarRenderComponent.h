#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "core/Vec2i.h"
#include "entity/EntityComponent.h"

class ScrollComponent;
class SurfaceAnim;
class Variant;
class VariantList;

// "ScrollBarRender": the vertical scroll bar's thumb, drawn from the two caps of
// "interface/scroll_bar_caps.mvtex" (its own "fileName") and a filled middle. It sits on a bar
// entity but draws its parent's state: it binds the parent's "pos2d", "size2d" (the window),
// "alpha", "color" and "colorMod", hooks the parent's "OnRender", and reads the range and the
// fraction ("boundsRect", "progress2d") of the parent's "Scroll" component, or of the parent
// itself when it has none (an unset "progress2d" reads as 0 and stays unset). The parent's
// "alpha" fades to 0.6 while a pointer is over it and back to 0.3 after; at 0.07 and below
// nothing is drawn. The vertical thumb stands just right of the window, where the area's clip
// hides it, unless the area (a Scroll) has "useScrollWidth" at uint32 1, set at any time: then it
// stands inside the window's right edge.
//
// It publishes the thumb's touch rectangle in the bar entity's "clipRect" (with "pos2d" and
// "size2d") for the bar's input filter, and hands presses on the thumb to the scroll component
// as bar drags.
class ScrollBarRenderComponent : public EntityComponent {
public:
  // Bottom-anchored: the thumb's position is mirrored (a fraction of 0 puts it at the bottom).
  explicit ScrollBarRenderComponent(bool bottomAnchored)
      : ScrollBarRenderComponent(bottomAnchored, Vec2i(1, 2)) {}

  void OnAdd(Entity* owner) override;

  // The thumb's touch rectangle, in screen coordinates.
  virtual Rect GetBarRect() const { return m_barRect; }
  // Draws the thumb; the list is the parent's "OnRender" list.
  virtual void Render(VariantList* list);
  // Hands a pointer event on the bar (item 0 the kind) to the scroll component.
  virtual void UpdateDrag(VariantList* list, ScrollComponent* scroll);
  // Content length / window length; a thumb is drawn only above 1.
  virtual float GetContentRatio() const;

protected:
  ScrollBarRenderComponent(bool bottomAnchored, const Vec2i& frameGrid)
      : EntityComponent("ScrollBarRender"), m_frameGrid(frameGrid), m_bottomAnchored(bottomAnchored) {}

  // False when nothing is to be drawn this frame (faded out, or no pieces); else sets the draw
  // colour and cuts the pieces into this bar's grid.
  bool PrepareFrame();
  // (range + view) / view, or 0 when a parent without a scroll component has less to show than
  // the view and a pixel.
  float ContentRatio(float range, float view) const;

  // The scroll fraction; (0, 0) while "progress2d" is unset.
  Vec2 GetProgress() const;

  Vec2* m_parentPosition = nullptr;
  Vec2* m_parentSize = nullptr;
  Rect* m_bounds = nullptr;
  // Owned by the application's image cache and shared by both bars; null when it failed to load.
  SurfaceAnim* m_pieces = nullptr;
  // The absolute pointer position of the last input event on the bar.
  Vec2 m_pointer;
  PackedColor m_drawColor = 0;

private:
  void LoadPieces(Variant* fileName);
  void OnBarInput(VariantList* list);
  // Whether the area's "useScrollWidth" holds the uint32 1: the bar is drawn inside the window.
  bool UsesScrollWidth() const;

  Vec2i m_frameGrid;
  float* m_alpha = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  bool m_attachedToScroll = false;
  Rect m_barRect;
  bool m_bottomAnchored;
  // "progress2d" of the scroll component or of the parent.
  Variant* m_progress = nullptr;
  // Only a Scroll's "useScrollWidth" counts.
  bool m_parentIsScroll = false;
};
