#pragma once

#include <cstdint>

// v := min when min > v, else max when v > max; NaN stays NaN.
void ClampInPlace(float& v, float min, float max);

// Moves v by step towards target; a step that reaches or passes the target ends on it.
void StepTowards(float& v, float target, float step);

// a - (a - b) * t.
inline float LerpFloat(float a, float b, float t) { return a - (a - b) * t; }

inline int32_t SignOfBool(bool b) { return b ? 1 : -1; }

// 0 for zero and for NaN.
int32_t SignOfFloat(float x);

// The value truncated towards zero, as a C cast would, but defined for every float: NaN gives 0
// and values beyond the int32 range give its nearest end.
int32_t TruncateToInt32(float x);

inline int32_t IsEven(int32_t n) { return (n & 1) == 0 ? 1 : 0; }

// a mod b, moved into [0, |b|). A modulus of 0 has no remainder; it gives 0.
int32_t PositiveModulo(int32_t a, int32_t b);

// The smallest power of two at or above n (1 for n below 2); n must be at most 2^30.
int32_t NextPowerOfTwo(int32_t n);
