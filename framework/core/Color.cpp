#include "core/Color.h"

namespace {

constexpr PackedColor kWhite = 0xFFFFFFFF;

// The low 8 bits of value truncated towards zero. Values far outside a byte's range (or NaN)
// give 0, so that the float-to-integer conversion never becomes undefined.
PackedColor TruncatedByte(float value) {
  if (!(value > -65536.0f && value < 65536.0f)) {
    return 0;
  }
  return static_cast<PackedColor>(static_cast<int32_t>(value)) & 0xFFu;
}

PackedColor WithScaledAlpha(PackedColor color, float alphaFactor) {
  const float alpha = static_cast<float>(color & 0xFFu);
  return (color & 0xFFFFFF00u) | TruncatedByte(alpha * alphaFactor);
}

}  // namespace

PackedColor LerpColor(PackedColor a, PackedColor b, float t) {
  PackedColor result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float from = static_cast<float>((a >> shift) & 0xFFu);
    const float to = static_cast<float>((b >> shift) & 0xFFu);
    result |= TruncatedByte(from + (to - from) * t) << shift;
  }
  return result;
}

PackedColor ModulateColor(PackedColor a, PackedColor b, float alphaFactor) {
  if (b == kWhite) {
    return alphaFactor == 1.0f ? a : WithScaledAlpha(a, alphaFactor);
  }
  PackedColor tinted = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int sum = static_cast<int>((a >> shift) & 0xFFu) + static_cast<int>((b >> shift) & 0xFFu) - 255;
    tinted |= static_cast<PackedColor>(sum > 0 ? sum : 0) << shift;
  }
  return WithScaledAlpha(tinted, alphaFactor);
}
