#pragma once

#include "guikit/ScrollBar.h"

// The horizontal scroll bar of a scroll area, named "HorizontalScrollBar".
class HorizontalScrollBar : public ScrollBar {
public:
  // The flag is ignored: a horizontal thumb is never mirrored. Null, with an error logged, when
  // the entity cannot be made.
  static HorizontalScrollBar* CreateHorizontalScrollBar(bool bottomAnchored);

protected:
  using ScrollBar::ScrollBar;

  std::unique_ptr<ScrollBarRenderComponent> CreateRenderComponent(bool bottomAnchored) override;
};
