/*
 * Makes vertical scroll bar entities. The filter is attached at creation, but the render component
 * is held back and attached only in OnAdded, once the bar has a parent. A subclass can supply a
 * different render component through CreateRenderComponent.
 */
#include "guikit/ScrollBar.h"

#include <new>

#include "components/FilterInputForScrollBarComponent.h"
#include "components/ScrollBarRenderComponent.h"
#include "runtime/ErrorReport.h"

ScrollBar::ScrollBar(const std::string& name) : Entity(name) {}

ScrollBar::~ScrollBar() = default;

ScrollBar* ScrollBar::CreateScrollBar(bool bottomAnchored) {
  // Nothrow new yields null on allocation failure, which Equip logs under this factory's name.
  return Equip(new (std::nothrow) ScrollBar("ScrollBar"), bottomAnchored, "ScrollBar::CreateScrollBar");
}

ScrollBar* ScrollBar::Equip(ScrollBar* bar, bool bottomAnchored, const char* location) {
  if (bar == nullptr) {
    LogWithSource("ERROR", location, __LINE__, "%s", "pScrollBar != nullptr");
    return nullptr;
  }
  // This is a virtual call on the finished object, so a subclass's override is used.
  bar->m_pendingRender = bar->CreateRenderComponent(bottomAnchored);
  bar->m_filter = new FilterInputForScrollBarComponent();
  bar->AddComponent(bar->m_filter);
  return bar;
}

std::unique_ptr<ScrollBarRenderComponent> ScrollBar::CreateRenderComponent(bool bottomAnchored) {
  return std::make_unique<ScrollBarRenderComponent>(bottomAnchored);
}

void ScrollBar::OnAdded() {
  if (m_pendingRender != nullptr) {
    m_render = m_pendingRender.get();
    // Ownership passes to the entity. The pending pointer is left empty, so a later OnAdded adds
    // nothing more.
    AddComponent(m_pendingRender.release());
  }
}
