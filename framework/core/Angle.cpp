#include "core/Angle.h"

#include <algorithm>
#include <cmath>

#include "core/Vec2.h"

void Angle::NormalizeRadians() {
  m_radians = std::fmod(m_radians, kTwoPi);
  if (m_radians < 0.0f) {
    m_radians += kTwoPi;
  }
}

Angle MakeAngle(float value, AngleUnit unit) {
  return Angle(unit == kAngleRadians ? value : DegreesToRadians(value));
}

float RadiansFromPoint(const Vec2& a, const Vec2& b) { return std::atan2(a.y - b.y, a.x - b.x); }

float DegreesFromPoint(const Vec2& a, const Vec2& b) { return RadiansToDegrees(RadiansFromPoint(a, b)); }

float WrapDegrees(float degrees) {
  if (degrees < 0.0f) {
    degrees += 360.0f;
  }
  if (degrees >= 360.0f) {
    degrees -= 360.0f;
  }
  return degrees;
}

void TurnDegreesTowards(float& current, float target, float maxStep) {
  // Whole turns between the two say nothing about the way to go, and would make the step
  // below larger than maxStep (or negative).
  const float distance = std::fmod(std::fabs(target - current), 360.0f);
  if (distance < 180.0f) {
    const float step = std::min(distance, maxStep);
    current += target > current ? step : -step;
    return;
  }
  // The short way crosses 0/360 and is 360 - distance long; stepping further would overshoot.
  const float step = std::min(360.0f - distance, maxStep);
  if (target < current) {
    current += step;
    while (current >= 360.0f) {
      current -= 360.0f;
    }
  } else {
    current -= step;
    if (current < 0.0f) {
      current += 360.0f;
    }
  }
}
