// The waveOut output under wine, heard through a file: this program runs with a home folder of
// its own whose .asoundrc points ALSA's default device at AUDIO_CAPTURE_FILE, so that what
// waveOut plays lands there as raw PCM (16-bit, interleaved, in the format the device was opened
// with) and can be read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/AudioManagerFMOD.h"

namespace {

constexpr DWORD kPlayTimeoutMs = 5000;
// Long enough for the buffers in flight (ten of 1024 frames) to play out and silence to follow.
constexpr DWORD kDrainMs = 800;
// Samples above this are sound; the capture of silence is exact zeros.
constexpr int kHeardLevel = 200;

std::vector<int16_t> ReadCapture() {
  std::vector<int16_t> samples;
  if (std::FILE* file = std::fopen(AUDIO_CAPTURE_FILE, "rb")) {
    int16_t block[4096];
    while (const size_t count = std::fread(block, sizeof(int16_t), 4096, file)) {
      samples.insert(samples.end(), block, block + count);
    }
    std::fclose(file);
  }
  return samples;
}

}  // namespace

TEST(WaveOutCapture, TheClickIsHeardWholeAndSilenceFollows) {
  std::remove(AUDIO_CAPTURE_FILE);
  SetAudioDeviceFactory(nullptr);  // the platform's device: waveOut
  AudioManagerFMOD audio;
  ASSERT_TRUE(audio.StartUp());
  int32_t drivers = 0;
  audio.GetSystem()->GetDriverCount(drivers);
  ASSERT_EQ(drivers, 1) << "ALSA's default device, from the test's own .asoundrc";
  AudioDriverInfo driver;
  ASSERT_EQ(audio.GetSystem()->GetDriverInfo(0, driver), AudioResult::kOk);
  ASSERT_EQ(driver.speakerMode, SpeakerMode::kStereo);

  const ChannelHandle click = audio.StartEffect("audio/click.wav");
  ASSERT_FALSE(click.IsNone());
  for (DWORD waited = 0; audio.IsChannelPlaying(click) && waited < kPlayTimeoutMs; waited += 10) {
    audio.TickAudio();
    Sleep(10);
  }
  EXPECT_FALSE(audio.IsChannelPlaying(click));
  Sleep(kDrainMs);
  audio.ShutDown();

  const std::vector<int16_t> samples = ReadCapture();
  const size_t frames = samples.size() / 2;
  size_t first = frames;
  size_t last = 0;
  int peak = 0;
  for (size_t i = 0; i < frames; ++i) {
    const int level = std::max(std::abs(samples[2 * i]), std::abs(samples[2 * i + 1]));
    peak = std::max(peak, level);
    if (level > kHeardLevel) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, frames) << "no sound in " << frames << " captured frames";
  // The click: 40 ms of a 1500 Hz tone at 0.8 of full scale, fading out.
  const double heardMs = (last - first + 1) * 1000.0 / driver.systemRate;
  EXPECT_GT(heardMs, 36);
  EXPECT_LT(heardMs, 42);
  EXPECT_GT(peak, 20000);
  const double silenceMs = (frames - 1 - last) * 1000.0 / driver.systemRate;
  EXPECT_GT(silenceMs, 200) << "silence after the click";
}
