/*
 * Turns float samples into 16-bit ones by rounding to the nearest value and clamping. Interleaved
 * frames are converted channel for channel. Three to six channels going into stereo are mixed down
 * instead: each channel is summed into the sides that kSides gives it.
 */
#include "audio/engine/SampleConversion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kBoth = kLeft | kRight;
constexpr int32_t kMaxMixedChannels = 6;

// The sides each channel of a three- to six-channel stream is heard on, in the stream's order.
constexpr uint8_t kSides[kMaxMixedChannels + 1][kMaxMixedChannels] = {
    {},
    {},
    {},
    {kLeft, kBoth, kRight},
    {kLeft, kRight, kLeft, kRight},
    {kLeft, kBoth, kRight, kLeft, kRight},
    {kLeft, kBoth, kRight, kLeft, kRight, kBoth},
};

}  // namespace

int16_t FloatToSample(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  // Example: 1.0 scales to 32768, floors to 32768 after the half is added, and clamps to 32767.
  const float scaled = std::floor(value * 32768.0f + 0.5f);
  return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

void ConvertFloatFrames(const float* frames, int32_t sourceChannels, uint32_t count, int32_t outputChannels,
                        int16_t* out) {
  // Any other pairing copies the first outputChannels of each frame, e.g. two of eight.
  const bool mixDown = outputChannels == 2 && sourceChannels > 2 && sourceChannels <= kMaxMixedChannels;
  for (uint32_t frame = 0; frame < count; ++frame) {
    const float* in = frames + static_cast<size_t>(frame) * sourceChannels;
    if (!mixDown) {
      for (int32_t channel = 0; channel < outputChannels; ++channel) {
        *out++ = FloatToSample(in[channel]);
      }
      continue;
    }
    float left = 0;
    float right = 0;
    for (int32_t channel = 0; channel < sourceChannels; ++channel) {
      const uint8_t sides = kSides[sourceChannels][channel];
      // The channels are summed without scaling, so a loud multichannel frame can pass full scale
      // and clamp in FloatToSample.
      left += (sides & kLeft) != 0 ? in[channel] : 0.0f;
      right += (sides & kRight) != 0 ? in[channel] : 0.0f;
    }
    *out++ = FloatToSample(left);
    *out++ = FloatToSample(right);
  }
}
