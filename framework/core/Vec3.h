/*
 * Declares a plain three-float value with copy, set, distance, interpolation and exact equality;
 * Variant stores one inline as its Vec3 kind.
 */
#pragma once

// Three floats.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  void Copy(const Vec3& other) { *this = other; }
  void Set(const float& xValue, const float& yValue, const float& zValue) {
    *this = {xValue, yValue, zValue};
  }
  float DistanceTo(const Vec3& other) const;

  // Each component a - (a - b) * t.
  static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

  // Exact float comparison: values that differ only by rounding compare unequal.
  bool operator==(const Vec3& b) const { return x == b.x && y == b.y && z == b.z; }
  bool operator!=(const Vec3& b) const { return !(*this == b); }
};
