#pragma once

#include "core/Angle.h"

struct Vec2i;

// Two floats: a position, size, scale or offset in pixels (x to the right, y downwards).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  static Vec2 FromVec2i(const Vec2i& v);

  void Copy(const Vec2& other) { *this = other; }

  Vec2 Add(const Vec2& b) const { return {x + b.x, y + b.y}; }
  Vec2 Subtract(const Vec2& b) const { return {x - b.x, y - b.y}; }
  Vec2 Multiply(const Vec2& b) const { return {x * b.x, y * b.y}; }
  Vec2 Scale(float s) const { return {x * s, y * s}; }
  Vec2 Divide(float s) const { return {x / s, y / s}; }

  void AddInPlace(const Vec2& b) { *this = Add(b); }
  void SubtractInPlace(const Vec2& b) { *this = Subtract(b); }
  void MultiplyInPlace(const Vec2& b) { *this = Multiply(b); }
  void ScaleInPlace(float s) { *this = Scale(s); }

  float Dot(const Vec2& b) const { return x * b.x + y * b.y; }
  float Length() const;
  float DistanceTo(const Vec2& other) const { return Subtract(other).Length(); }

  // A zero vector stays as it is.
  void NormalizeInPlace();
  Vec2 Normalized() const;

  // Unsigned angle between the two directions, 0 to pi; NaN when either has no length.
  static Angle AngleTo(const Vec2& a, const Vec2& b);
  static void RotateAround(Vec2& point, const Vec2& pivot, Angle angle);
  static Vec2 RotatedAround(const Vec2& point, const Vec2& pivot, Angle angle);

  bool operator==(const Vec2& b) const { return x == b.x && y == b.y; }
  bool operator!=(const Vec2& b) const { return !(*this == b); }
  Vec2 operator+(const Vec2& b) const { return Add(b); }
  Vec2 operator-(const Vec2& b) const { return Subtract(b); }
  Vec2 operator*(float s) const { return Scale(s); }
  Vec2 operator/(float s) const { return Divide(s); }
  Vec2& operator+=(const Vec2& b) { return *this = Add(b); }
  Vec2& operator-=(const Vec2& b) { return *this = Subtract(b); }
};

inline float DotVec2(const Vec2& a, const Vec2& b) { return a.Dot(b); }
