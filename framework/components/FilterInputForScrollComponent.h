#pragma once

#include "components/FilterInputComponent.h"

// The input filter of a scroll area: the area's box, widened on the right by the vertical bar's
// width when its entity is a Scroll with a bar, so that the bar drawn beside the window still
// takes the pointer.
class FilterInputForScrollComponent : public FilterInputComponent {
public:
  Rect GetFilterRect(const Vec2& origin) const override;
};
