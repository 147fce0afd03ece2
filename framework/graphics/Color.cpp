#include "graphics/Color.h"

PackedColor LerpColor(PackedColor a, PackedColor b, float t) {
  PackedColor result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float from = static_cast<float>((a >> shift) & 0xFFu);
    const float to = static_cast<float>((b >> shift) & 0xFFu);
    float blended = from + (to - from) * t;
    // t far outside 0..1 (or NaN) must not make the float-to-integer conversion undefined.
    if (!(blended > -65536.0f && blended < 65536.0f)) {
      blended = 0.0f;
    }
    const auto channel = static_cast<int32_t>(blended);
    result |= (static_cast<PackedColor>(channel) & 0xFFu) << shift;
  }
  return result;
}
