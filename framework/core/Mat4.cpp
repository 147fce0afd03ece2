/*
 * Builds and combines column-major 4 by 4 transforms. Factory methods fill a zeroed matrix.
 * Products go through MultiplyColumnMajor into a temporary, so arguments may alias. TransformPoint
 * applies the result to points.
 */
#include "core/Mat4.h"

#include <cmath>
#include <utility>

#include "core/Mat3.h"
#include "core/MatrixProduct.h"

Mat4 Mat4::Identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::Translation(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 r;
  // Maps left to -1 and right to 1: with left 0 and right 2, m[0] = 1 and m[12] = -1.
  r.m[0] = 2.0f / (right - left);
  r.m[5] = 2.0f / (top - bottom);
  r.m[10] = -2.0f / (farZ - nearZ);
  r.m[12] = -(left + right) / (right - left);
  r.m[13] = -(bottom + top) / (top - bottom);
  r.m[14] = -(nearZ + farZ) / (farZ - nearZ);
  r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::Rotation(Angle angle, float x, float y, float z, bool normalize) {
  const float squaredLength = x * x + y * y + z * z;
  // An axis of squared length exactly 1 is taken as is; a zero axis stays zero.
  if (normalize && squaredLength != 1.0f) {
    const float length = std::sqrt(squaredLength);
    if (length > 0.0f) {
      x /= length;
      y /= length;
      z /= length;
    } else {
      x = y = z = 0.0f;
    }
  }
  // The axis-angle rotation formula with t = 1 - cos, written into the column-major slots.
  const float c = std::cos(angle.ToRadians());
  const float s = std::sin(angle.ToRadians());
  const float t = 1.0f - c;
  Mat4 r;
  r.m[0] = x * x * t + c;
  r.m[1] = x * y * t + z * s;
  r.m[2] = x * z * t - y * s;
  r.m[4] = x * y * t - z * s;
  r.m[5] = y * y * t + c;
  r.m[6] = y * z * t + x * s;
  r.m[8] = x * z * t + y * s;
  r.m[9] = y * z * t - x * s;
  r.m[10] = z * z * t + c;
  r.m[15] = 1.0f;
  return r;
}

Mat4 Mat4::FromMat3(const Mat3& m3) {
  Mat4 r;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      r.m[column * 4 + row] = m3.m[column * 3 + row];
    }
  }
  r.m[15] = 1.0f;
  return r;
}

Mat4& Mat4::Copy(Mat4& dst, const Mat4& src) {
  dst = src;
  return dst;
}

void Mat4::MultiplyInPlace(Mat4& M, const Mat4& N) {
  Mat4 product;
  MultiplyColumnMajor<4>(M.m, N.m, product.m);
  M = product;
}

void Mat4::Multiply(Mat4& result, const Mat4& A, const Mat4& B) {
  // B is copied first, so result may be A or B; multiplying the copy by A gives B A.
  Mat4 product = B;
  MultiplyInPlace(product, A);
  result = product;
}

Mat4& Mat4::ScaleAxesInPlace(float sx, float sy, float sz) {
  // Scaling columns 0, 1 and 2 equals multiplying by the scale matrix from the right.
  for (int i = 0; i < 4; ++i) {
    m[i] *= sx;
    m[4 + i] *= sy;
    m[8 + i] *= sz;
  }
  return *this;
}

void Mat4::TransposeInPlace() {
  for (int c = 0; c < 4; ++c) {
    // Only r > c is visited, so each off-diagonal pair is swapped once.
    for (int r = c + 1; r < 4; ++r) {
      std::swap(m[c * 4 + r], m[r * 4 + c]);
    }
  }
}

Vec3 Mat4::TransformPoint(const Mat4& M, const Vec3& p) {
  const float* e = M.m;
  Vec3 out(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
           e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
  const float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
  if (w != 0.0f) {
    out = {out.x / w, out.y / w, out.z / w};
  }
  return out;
}
