#pragma once

#include <cstdint>

// The curves of Variant::Interpolate, by number.
enum InterpolationCurve : uint32_t {
  INTERPOLATE_LINEAR = 0,
  INTERPOLATE_SMOOTHSTEP = 1,
  INTERPOLATE_EASE_OUT = 2,
  INTERPOLATE_EASE_IN = 3,
  INTERPOLATE_EASE_OUT_QUARTIC = 4,
  INTERPOLATE_EASE_IN_QUARTIC = 5,
  INTERPOLATE_BOUNCE_OUT = 6,
  INTERPOLATE_SMOOTHSTEP_COLOR = 7,  // smooth step, uint32 blended per colour channel
  INTERPOLATE_LINEAR_COLOR = 8,      // linear, uint32 blended per colour channel
};

// Shapes t by the curve. An unknown number reports an error and counts as linear.
float ShapeInterpolation(float t, uint32_t curve);

bool IsColorInterpolation(uint32_t curve);
