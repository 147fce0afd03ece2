#pragma once

#include "core/MathConstants.h"

struct Vec2;

enum AngleUnit : int { kAngleDegrees = 0, kAngleRadians = 1 };

// An angle; radians is the only stored unit.
class Angle {
public:
  Angle() = default;

  float ToRadians() const { return m_radians; }
  float ToDegrees() const { return RadiansToDegrees(m_radians); }
  // Wraps into [0, 2 pi).
  void NormalizeRadians();

private:
  friend Angle MakeAngle(float value, AngleUnit unit);
  explicit Angle(float radians) : m_radians(radians) {}

  float m_radians = 0.0f;
};

// Any unit other than radians counts as degrees.
Angle MakeAngle(float value, AngleUnit unit);

// Direction from b to a.
float RadiansFromPoint(const Vec2& a, const Vec2& b);
// The same in degrees, -180 to 180.
float DegreesFromPoint(const Vec2& a, const Vec2& b);

// One correction each way, no loop: -400 gives -40, 720 gives 360.
float WrapDegrees(float degrees);

// Turns a degree value towards target by at most maxStep, taking the short way across 0/360.
void TurnDegreesTowards(float& current, float target, float maxStep);
