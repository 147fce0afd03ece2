#pragma once

#include <memory>
#include <string>

#include "entity/Entity.h"

class FilterInputForScrollBarComponent;
class ScrollBarRenderComponent;

// The vertical scroll bar of a scroll area: an entity named "ScrollBar" that holds the bar's
// render component (which draws its parent's state, so it joins the bar only once the bar has a
// parent) and an input filter that lets through only presses, releases and wheel turns on the
// thumb.
class ScrollBar : public Entity {
public:
  // Null, with an error logged, when the entity cannot be made.
  static ScrollBar* CreateScrollBar(bool bottomAnchored);
  ~ScrollBar() override;

  // Adds the render component.
  void OnAdded() override;

  // Null until the bar has been added to its parent.
  ScrollBarRenderComponent* GetRenderComponent() const { return m_render; }
  FilterInputForScrollBarComponent* GetFilterComponent() const { return m_filter; }

protected:
  explicit ScrollBar(const std::string& name);

  // The vertical bar's component: grid (1, 2), mirrored when bottom-anchored.
  virtual std::unique_ptr<ScrollBarRenderComponent> CreateRenderComponent(bool bottomAnchored);

  // Gives a newly made bar its render component and filter; a null bar (it could not be made) is
  // logged as an error of the factory named by location, and null returned.
  static ScrollBar* Equip(ScrollBar* bar, bool bottomAnchored, const char* location);

private:
  std::unique_ptr<ScrollBarRenderComponent> m_pendingRender;
  ScrollBarRenderComponent* m_render = nullptr;
  FilterInputForScrollBarComponent* m_filter = nullptr;
};
