#pragma once

struct Mat4;

// A 3 by 3 matrix, column-major (element = column * 3 + row).
struct Mat3 {
  float m[9] = {};

  // The upper-left 3 by 3 of M.
  static Mat3 FromMat4(const Mat4& M);
  // M := M N; N may be M itself.
  static void MultiplyInPlace(Mat3& M, const Mat3& N);

  float& operator[](int index) { return m[index]; }
  float operator[](int index) const { return m[index]; }
};
