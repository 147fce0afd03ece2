/*
 * Provides the horizontal variant of ScrollBar: the factory creates the entity under its fixed
 * name, and the override supplies the horizontal render component.
 */
#include "guikit/HorizontalScrollBar.h"

#include <new>

#include "components/HorizontalScrollBarComponent.h"

HorizontalScrollBar* HorizontalScrollBar::CreateHorizontalScrollBar(bool /*bottomAnchored*/) {
  // A failed nothrow allocation hands Equip a null pointer together with the caller's name.
  return static_cast<HorizontalScrollBar*>(Equip(new (std::nothrow)
                                                     HorizontalScrollBar("HorizontalScrollBar"),
                                                 false, "HorizontalScrollBar::CreateHorizontalScrollBar"));
}

std::unique_ptr<ScrollBarRenderComponent> HorizontalScrollBar::CreateRenderComponent(
    bool /*bottomAnchored*/) {
  // Always the horizontal component, whatever the flag.
  return std::make_unique<HorizontalScrollBarComponent>();
}
