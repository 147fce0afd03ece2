#include "core/ScalarMath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

void ClampInPlace(float& v, float min, float max) {
  if (min > v) {
    v = min;
  } else if (v > max) {
    v = max;
  }
}

void StepTowards(float& v, float target, float step) {
  if (v > target) {
    v -= step;
    if (target > v) {
      v = target;
    }
  } else {
    v += step;
    if (v > target) {
      v = target;
    }
  }
}

int32_t SignOfFloat(float x) {
  if (x > 0.0f) {
    return 1;
  }
  return x < 0.0f ? -1 : 0;
}

int32_t TruncateToInt32(float x) {
  if (std::isnan(x)) {
    return 0;
  }
  // 2^31 is exact in a float; every float below it converts without overflow.
  if (x >= 2147483648.0f) {
    return INT32_MAX;
  }
  if (x <= -2147483648.0f) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(x);
}

int32_t PositiveModulo(int32_t a, int32_t b) {
  // Guard the two quotients that C++ leaves undefined: by 0, and INT_MIN by -1 (whose
  // remainder is 0 anyway). 64 bits keep |INT_MIN| representable.
  if (b == 0 || b == -1) {
    return 0;
  }
  const int64_t r = a % b;
  return static_cast<int32_t>(r < 0 ? r + std::abs(static_cast<int64_t>(b)) : r);
}

int32_t NextPowerOfTwo(int32_t n) {
  int32_t power = 1;
  while (power < n) {
    power <<= 1;
  }
  return power;
}
