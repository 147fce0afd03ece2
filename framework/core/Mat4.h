#pragma once

#include "core/Angle.h"
#include "core/Vec3.h"

struct Mat3;

// A 4 by 4 matrix, column-major (element = column * 4 + row), translation in 12, 13, 14.
// Points are column vectors multiplied from the right: p' = M p.
struct Mat4 {
  float m[16] = {};

  static Mat4 Identity();
  static Mat4 Translation(float x, float y, float z);
  // The OpenGL orthographic projection.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  // Rotation about the axis (x, y, z); about (0, 0, 1) a positive angle turns x towards y.
  static Mat4 Rotation(Angle angle, float x, float y, float z, bool normalize);
  static Mat4 FromMat3(const Mat3& m3);

  static Mat4& Copy(Mat4& dst, const Mat4& src);
  // M := M N; N may be M itself.
  static void MultiplyInPlace(Mat4& M, const Mat4& N);
  // result := B A.
  static void Multiply(Mat4& result, const Mat4& A, const Mat4& B);
  // M := M Scale(sx, sy, sz).
  Mat4& ScaleAxesInPlace(float sx, float sy, float sz);
  void TransposeInPlace();
  // Divides by w unless w is exactly 0.
  static Vec3 TransformPoint(const Mat4& M, const Vec3& p);

  float& operator[](int index) { return m[index]; }
  float operator[](int index) const { return m[index]; }
};
