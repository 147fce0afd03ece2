/*
 * Converts from Mat4 and multiplies 3 by 3 column-major matrices through a temporary, so the
 * operand may alias the result.
 */
#include "core/Mat3.h"

#include "core/Mat4.h"
#include "core/MatrixProduct.h"

Mat3 Mat3::FromMat4(const Mat4& M) {
  Mat3 r;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      r.m[column * 3 + row] = M.m[column * 4 + row];
    }
  }
  return r;
}

void Mat3::MultiplyInPlace(Mat3& M, const Mat3& N) {
  Mat3 product;
  MultiplyColumnMajor<3>(M.m, N.m, product.m);
  M = product;
}
