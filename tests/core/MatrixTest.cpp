/*
 * Checks Mat4 and Mat3 against hand-computed results: point transforms with a divide by w, which
 * operand Multiply and MultiplyInPlace apply first, multiplying a matrix by itself in place,
 * orthographic and rotation matrices, transposing, and converting between 3x3 and 4x4. The index
 * arithmetic used here treats element c*4+r as column c, row r.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Mat3.h"
#include "core/Mat4.h"

namespace {

// Fills the elements with start, start + 1, and so on, so each one is different and any element
// out of place shows up.
Mat4 Sequence(float start) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) {
    m.m[i] = start + static_cast<float>(i);
  }
  return m;
}

void ExpectMatricesEqual(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "element " << i;
  }
}

}  // namespace

TEST(Mat4, IdentityAndTranslationMovePoints) {
  const Vec3 p(1, 2, 3);
  EXPECT_EQ(Mat4::TransformPoint(Mat4::Identity(), p), p);
  EXPECT_EQ(Mat4::TransformPoint(Mat4::Translation(10, 20, 30), p), Vec3(11, 22, 33));
}

TEST(Mat4, MultiplyInPlaceAppliesTheRightOperandFirst) {
  Mat4 m = Mat4::Translation(10, 0, 0);
  Mat4 scale = Mat4::Identity();
  scale.ScaleAxesInPlace(2, 2, 2);
  // m ends up as translate times scale, which applies the scale first: (1,1,1) is doubled to
  // (2,2,2), then x gains 10, giving 12.
  Mat4::MultiplyInPlace(m, scale);  // scale, then translate
  EXPECT_EQ(Mat4::TransformPoint(m, Vec3(1, 1, 1)), Vec3(12, 2, 2));

  Mat4 product;
  Mat4::Multiply(product, Mat4::Translation(10, 0, 0), scale);  // B A: translate, then scale
  // Translation first: (1,1,1) becomes (11,1,1), which doubles to (22,2,2).
  EXPECT_EQ(Mat4::TransformPoint(product, Vec3(1, 1, 1)), Vec3(22, 2, 2));
}

TEST(Mat4, MultiplyInPlaceWithItself) {
  Mat4 m = Sequence(1);
  const Mat4 original = m;
  Mat4 expected;
  // Builds the plain product from a saved copy. MultiplyInPlace must reach the same result even
  // though the output and both inputs are one object, so it cannot overwrite elements it still has
  // to read.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 4; ++k) {
        expected.m[c * 4 + r] += original.m[k * 4 + r] * original.m[c * 4 + k];
      }
    }
  }
  Mat4::MultiplyInPlace(m, m);
  ExpectMatricesEqual(m, expected);
}

TEST(Mat4, TransformPointDividesByWUnlessItIsZero) {
  Mat4 m = Mat4::Identity();
  m.m[15] = 2;
  // With an identity matrix and element 15 set to 2, w comes out as 2, and the point (2,4,6) is
  // halved.
  EXPECT_EQ(Mat4::TransformPoint(m, Vec3(2, 4, 6)), Vec3(1, 2, 3));
  m.m[15] = 0;
  // A w of 0 skips the division, and the coordinates come back undivided.
  EXPECT_EQ(Mat4::TransformPoint(m, Vec3(2, 4, 6)), Vec3(2, 4, 6));
}

TEST(Mat4, OrthoMapsTheScreenToClipSpace) {
  const Mat4 ortho = Mat4::Ortho(0, 800, 600, 0, -1, 1);
  // With these bounds, screen y 0 maps to clip y +1 and y 600 maps to -1, so y is flipped, while x
  // runs from -1 to +1.
  const Vec3 topLeft = Mat4::TransformPoint(ortho, Vec3(0, 0, 0));
  const Vec3 bottomRight = Mat4::TransformPoint(ortho, Vec3(800, 600, 0));
  EXPECT_FLOAT_EQ(topLeft.x, -1);
  EXPECT_FLOAT_EQ(topLeft.y, 1);
  EXPECT_FLOAT_EQ(bottomRight.x, 1);
  EXPECT_FLOAT_EQ(bottomRight.y, -1);
}

TEST(Mat4, RotationAboutZTurnsXTowardsY) {
  // The axis (0, 0, 5) is not of unit length, yet the result is an exact 90-degree turn about z.
  const Mat4 rotation = Mat4::Rotation(MakeAngle(90, kAngleDegrees), 0, 0, 5, true);
  const Vec3 turned = Mat4::TransformPoint(rotation, Vec3(1, 0, 0));
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 1, 1e-6);
}

TEST(Mat4, RotationAboutAZeroAxisKeepsOnlyTheCosine) {
  const Angle angle = MakeAngle(0.5f, kAngleRadians);
  // With a zero axis every term that depends on the axis vanishes, leaving cos 0.5 on the first
  // three diagonal elements and 1 at element 15.
  const Mat4 m = Mat4::Rotation(angle, 0, 0, 0, true);
  for (int i = 0; i < 16; ++i) {
    const float expected = (i == 0 || i == 5 || i == 10) ? std::cos(0.5f) : (i == 15 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(m.m[i], expected) << "element " << i;
  }
}

TEST(Mat4, TransposeTwiceGivesTheMatrixBack) {
  Mat4 m = Sequence(0);
  m.TransposeInPlace();
  // Element 1 (column 0, row 1) trades places with element 4 (column 1, row 0), and diagonal
  // elements such as 15 stay where they are.
  EXPECT_FLOAT_EQ(m.m[1], 4);
  EXPECT_FLOAT_EQ(m.m[4], 1);
  EXPECT_FLOAT_EQ(m.m[15], 15);
  m.TransposeInPlace();
  ExpectMatricesEqual(m, Sequence(0));
}

TEST(Mat3, RoundTripThroughMat4AndProduct) {
  Mat3 a;
  for (int i = 0; i < 9; ++i) {
    a.m[i] = static_cast<float>(i + 1);
  }
  const Mat4 wide = Mat4::FromMat3(a);
  // Each 3x3 column fills the first three rows of the matching 4x4 column, so a.m[3] lands at
  // index 4 and a.m[8] at index 10. The new fourth column is zero, with 1 at index 15.
  EXPECT_FLOAT_EQ(wide.m[4], 4);
  EXPECT_FLOAT_EQ(wide.m[10], 9);
  EXPECT_FLOAT_EQ(wide.m[12], 0);
  EXPECT_FLOAT_EQ(wide.m[15], 1);
  const Mat3 back = Mat3::FromMat4(wide);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(back.m[i], a.m[i]);
  }

  Mat3 identity;
  identity.m[0] = identity.m[4] = identity.m[8] = 1;
  Mat3 product = a;
  // Multiplying by the 3x3 identity must leave every element unchanged.
  Mat3::MultiplyInPlace(product, identity);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(product.m[i], a.m[i]);
  }
}
