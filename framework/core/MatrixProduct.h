#pragma once

// Square column-major product shared by Mat3 and Mat4: out := a b. out may alias neither input.
template <int N>
void MultiplyColumnMajor(const float* a, const float* b, float* out) {
  for (int c = 0; c < N; ++c) {
    for (int r = 0; r < N; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < N; ++k) {
        sum += a[k * N + r] * b[c * N + k];
      }
      out[c * N + r] = sum;
    }
  }
}
