/*
 * Maps a progress t through one of the numbered easing curves. Each colour curve shapes t like its
 * plain counterpart, and IsColorInterpolation tells callers to blend per channel.
 */
#include "core/InterpolationCurve.h"

#include "runtime/ErrorReport.h"

namespace {

// Four parabolas of one curvature s, each starting where the previous one ends; the last reaches 1
// at t = 1.
float BounceOut(float t) {
  constexpr float s = 7.5625f;
  if (t < 0.36363637f) {
    return s * t * t;
  }
  if (t < 0.72727275f) {
    const float u = t - 0.54545456f;
    return s * u * u + 0.75f;
  }
  if (t < 0.90909094f) {
    const float u = t - 0.8181818f;
    return s * u * u + 0.9375f;
  }
  const float u = t - 0.95454544f;
  return s * u * u + 0.984375f;
}

}  // namespace

float ShapeInterpolation(float t, uint32_t curve) {
  switch (curve) {
    case INTERPOLATE_LINEAR:
    case INTERPOLATE_LINEAR_COLOR: return t;
    case INTERPOLATE_SMOOTHSTEP:
    // At t = 0.25: 0.0625 * 2.5 = 0.15625.
    case INTERPOLATE_SMOOTHSTEP_COLOR: return t * t * (3.0f - 2.0f * t);
    case INTERPOLATE_EASE_OUT: return 1.0f - (1.0f - t) * (1.0f - t);
    case INTERPOLATE_EASE_IN: return t * t;
    case INTERPOLATE_EASE_OUT_QUARTIC: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case INTERPOLATE_EASE_IN_QUARTIC: return t * t * t * t;
    case INTERPOLATE_BOUNCE_OUT: return BounceOut(t);
    default: ReportError("Unknown interpolation type"); return t;
  }
}

bool IsColorInterpolation(uint32_t curve) {
  return curve == INTERPOLATE_SMOOTHSTEP_COLOR || curve == INTERPOLATE_LINEAR_COLOR;
}
