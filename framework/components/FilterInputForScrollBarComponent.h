#pragma once

#include "components/FilterInputComponent.h"

// The input filter of a scroll bar entity: mode 9, so that presses, releases and wheel turns reach
// the bar only on its thumb (the bar's "clipRect") and moves never do. Its box is the thumb's
// touch rectangle when its entity is a ScrollBar, else empty.
class FilterInputForScrollBarComponent : public FilterInputComponent {
public:
  void OnAdd(Entity* owner) override;

  Vec2 GetFilterPos() const override;
  Vec2 GetFilterSize() const override;
};
