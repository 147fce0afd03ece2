#pragma once

#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/Entity.h"

class FilterInputForScrollComponent;
class HorizontalScrollBar;
class RenderScissorComponent;
class ScrollBar;
class ScrollComponent;
class TouchHandlerComponent;

// How a scroll area is built.
struct ScrollAreaSettings {
  Vec2 position;
  Vec2 size;
  // Keep "pos2d" and "size2d" in step with the parent: a margin of 8 above and below.
  bool followParent = false;
  // The vertical thumb's position is mirrored: a fraction of 0 puts it at the bottom.
  bool bottomAnchoredBar = false;
  // The entity that clips the content; null: the area itself.
  Entity* scissorHost = nullptr;
  // The first finger claims the area until it lifts ("fingerTracking" 1).
  bool fingerTracking = false;
  // The vertical bar is drawn inside the window ("useScrollWidth" 1).
  bool useScrollWidth = false;
};

// The ready-made scroll area: a clipped window (its "pos2d" and "size2d") onto the content put
// under its child "scroll_child". It carries the "Scroll" component (set its "boundsRect" to
// the range the content may move; read and set the position through "progress2d" and
// "SetProgress"), an input filter, a touch handler and a render scissor, and has the children
// "scroll_child", "ScrollBar" and "HorizontalScrollBar". The bars take their colour from the
// area's "color".
class Scroll : public Entity {
public:
  // Named "scroll".
  explicit Scroll(const ScrollAreaSettings& settings);
  static Scroll* ScrollWithName(const std::string& name, const ScrollAreaSettings& settings);

  // With follow parent set: starts following the parent's position and size (and the vertical
  // bar's size) and applies both at once.
  void OnAdded() override;

  // Sets the scroll range without firing the change signal of "boundsRect".
  void SetScrollBounds(const Rect& bounds);

  // The content offset after the last move.
  const Vec2& GetOffset() const { return m_offset; }
  // Kept by the scroll component.
  void SetOffset(const Vec2& offset) { m_offset = offset; }

  ScrollComponent* GetScrollComponent() const { return m_scroll; }
  FilterInputForScrollComponent* GetFilterComponent() const { return m_filter; }
  TouchHandlerComponent* GetTouchComponent() const { return m_touch; }
  RenderScissorComponent* GetScissorComponent() const { return m_scissor; }
  Entity* GetContent() const { return m_content; }
  ScrollBar* GetVerticalBar() const { return m_verticalBar; }
  HorizontalScrollBar* GetHorizontalBar() const { return m_horizontalBar; }

private:
  Scroll(const std::string& name, const ScrollAreaSettings& settings);

  void FollowParentPosition();
  void FollowParentSize();

  ScrollComponent* m_scroll = nullptr;
  FilterInputForScrollComponent* m_filter = nullptr;
  TouchHandlerComponent* m_touch = nullptr;
  RenderScissorComponent* m_scissor = nullptr;
  Entity* m_content = nullptr;
  ScrollBar* m_verticalBar = nullptr;
  HorizontalScrollBar* m_horizontalBar = nullptr;
  Rect* m_bounds = nullptr;
  Vec2 m_offset;
  bool m_followParent = false;
  float m_margin = 8.0f;
};
