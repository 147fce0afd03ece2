/*
 * Assembles a scroll area entity: it sets the area's position, size and bar colour, adds the
 * scroll, input-filter, touch and scissor components, and adds the content child and both bars.
 * When following its parent, it copies the parent's geometry with a fixed margin whenever the
 * parent's position or size, or the vertical bar's size, changes.
 */
#include "guikit/Scroll.h"

#include "components/FilterInputForScrollComponent.h"
#include "components/RenderScissorComponent.h"
#include "components/ScrollComponent.h"
#include "components/TouchHandlerComponent.h"
#include "guikit/HorizontalScrollBar.h"
#include "guikit/ScrollBar.h"

namespace {

// The bars' colour.
constexpr uint32_t kBarColor = 0xFFE1A4FF;

}  // namespace

Scroll::Scroll(const ScrollAreaSettings& settings) : Scroll("scroll", settings) {}

Scroll* Scroll::ScrollWithName(const std::string& name, const ScrollAreaSettings& settings) {
  return new Scroll(name, settings);
}

Scroll::Scroll(const std::string& name, const ScrollAreaSettings& settings)
    : Entity(name), m_followParent(settings.followParent) {
  // The bars read their colour from this variable.
  GetVar("color")->SetUInt32(kBarColor);
  GetVar("pos2d")->SetVec2(settings.position);
  GetVar("size2d")->SetVec2(settings.size);
  m_scroll = new ScrollComponent();
  AddComponent(m_scroll);
  // This points into the component's own variable, so writes through it stay valid only while the
  // component is attached.
  m_bounds = &m_scroll->GetVar("boundsRect")->GetRect();
  if (settings.fingerTracking) {
    m_scroll->GetVar("fingerTracking")->SetUInt32(1);
  }
  if (settings.useScrollWidth) {
    GetVar("useScrollWidth")->SetUInt32(1);
  }
  m_filter = new FilterInputForScrollComponent();
  AddComponent(m_filter);
  m_touch = new TouchHandlerComponent();
  AddComponent(m_touch);
  m_scissor = new RenderScissorComponent();
  (settings.scissorHost != nullptr ? settings.scissorHost : this)->AddComponent(m_scissor);
  // The content is added before the bars, so the bars come after it among the children.
  m_content = AddEntity(new Entity("scroll_child"));
  m_verticalBar = ScrollBar::CreateScrollBar(settings.bottomAnchoredBar);
  AddEntity(m_verticalBar);
  m_horizontalBar = HorizontalScrollBar::CreateHorizontalScrollBar(settings.bottomAnchoredBar);
  AddEntity(m_horizontalBar);
}

void Scroll::SetScrollBounds(const Rect& bounds) { *m_bounds = bounds; }

// Without follow parent, the area keeps the position and size it was built with.
void Scroll::OnAdded() {
  if (!m_followParent) {
    return;
  }
  Entity* parent = GetParent();
  Connect(parent->GetVar("pos2d")->ChangeSignal(), [this](Variant*) { FollowParentPosition(); });
  Connect(parent->GetVar("size2d")->ChangeSignal(), [this](Variant*) { FollowParentSize(); });
  if (m_verticalBar != nullptr) {
    // A change of the bar's size also re-applies the parent-based size, the same as a parent
    // resize.
    Connect(m_verticalBar->GetVar("size2d")->ChangeSignal(), [this](Variant*) { FollowParentSize(); });
  }
  // Both are applied once now, since the connections fire only on later changes.
  FollowParentPosition();
  FollowParentSize();
}

void Scroll::FollowParentPosition() {
  const Vec2 parentPosition = GetParent()->GetVar("pos2d")->GetVec2();
  // The margin shifts the area down. For example, a parent at (0, 100) puts the area at (0, 108).
  GetVar("pos2d")->SetVec2(Vec2(parentPosition.x, parentPosition.y + m_margin));
}

void Scroll::FollowParentSize() {
  const Vec2 parentSize = GetParent()->GetVar("size2d")->GetVec2();
  // The margin is taken off both top and bottom. For example, a parent 200 high gives 184.
  GetVar("size2d")->SetVec2(Vec2(parentSize.x, parentSize.y - 2 * m_margin));
}
