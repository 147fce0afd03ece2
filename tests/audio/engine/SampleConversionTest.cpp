/*
 * Tests that FloatToSample turns a float into the nearest 16-bit sample, clamps values past full
 * scale, infinities included, and maps NaN to 0. Also tests that ConvertFloatFrames writes
 * interleaved 16-bit frames either channel for channel or mixed down to two channels. Each test
 * runs a table of cases and prints the input of any case that fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/engine/SampleConversion.h"

using Samples = std::vector<int16_t>;

// The scale is 32768. For example, 0.5 gives 16384 and 0.6/32768 gives 0.6, which rounds to 1.
// That is why -1.0 reaches -32768 while 1.0 clamps to 32767.
TEST(SampleConversion, FloatsRoundToTheNearestSampleAndClampBeyondFullScale) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int16_t sample;
  } cases[] = {
      {0.0f, 0},           {0.5f, 16384},
      {-0.5f, -16384},     {0.4f / 32768, 0},
      {0.6f / 32768, 1},   {-0.6f / 32768, -1},
      {-1.0f, -32768},     {1.0f, 32767},
      {3e9f, 32767},       {-3e9f, -32768},
      {1e38f, 32767},      {infinity, 32767},
      {-infinity, -32768}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToSample(c.value), c.sample) << c.value;
  }
}

// For three channels, a centre of 0.25 goes to both sides at full weight: left 0.125 + 0.25 =
// 0.375, or 12288, and right 0.5 + 0.25 = 0.75, or 24576.
TEST(SampleConversion, ChannelsKeepTheirPlacesOrMixDownToTwo) {
  const struct {
    const char* what;
    int32_t sourceChannels;
    int32_t outputChannels;
    std::vector<float> frames;
    Samples samples;
  } cases[] = {
      {"mono", 1, 1, {0.25f, -0.25f}, {8192, -8192}},
      {"stereo", 2, 2, {0.25f, -0.5f, 2.0f, 0}, {8192, -16384, 32767, 0}},
      {"left, centre, right", 3, 2, {0.125f, 0.25f, 0.5f}, {12288, 24576}},
      {"four corners", 4, 2, {0.125f, 0.25f, 0.0625f, 0.03125f}, {6144, 9216}},
      {"five channels", 5, 2, {0.125f, 0.25f, 0.0625f, 0.03125f, 0.015625f}, {13312, 10752}},
      {"six channels: LFE on both sides", 6, 2, {0, 0, 0, 0, 0, 0.5f}, {16384, 16384}},
      {"a mix beyond full scale clamps", 6, 2, {0.75f, 0.75f, 0, 0, 0, 0}, {32767, 24576}},
      {"seven channels: the first two", 7, 2, {0.25f, 0.5f, 1, 1, 1, 1, 1}, {8192, 16384}},
  };
  for (const auto& c : cases) {
    // Three floats over three source channels make one frame, so out holds two samples.
    const uint32_t count = static_cast<uint32_t>(c.frames.size() / c.sourceChannels);
    Samples out(count * c.outputChannels);
    ConvertFloatFrames(c.frames.data(), c.sourceChannels, count, c.outputChannels, out.data());
    EXPECT_EQ(out, c.samples) << c.what;
  }
}
