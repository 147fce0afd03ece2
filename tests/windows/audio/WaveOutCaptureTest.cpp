// The waveOut output under wine, heard through a file: this program runs with a home folder of
// its own whose .asoundrc points ALSA's default device at AUDIO_CAPTURE_FILE, so that what
// waveOut plays lands there as raw PCM (16-bit, interleaved, in the format the device was opened
// with) and can be read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "audio/AudioManagerFMOD.h"
#include "support/FixtureFile.h"
#include "support/SynthFixture.h"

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

// What the device played (stereo frames at its rate, which is given back) while the sound that
// play starts played to its end, and the silence after it.
std::vector<int16_t> Capture(const std::function<ChannelHandle(AudioManagerFMOD&)>& play, int32_t& rate) {
  std::remove(AUDIO_CAPTURE_FILE);
  SetAudioDeviceFactory(nullptr);  // the platform's device: waveOut
  AudioManagerFMOD audio;
  EXPECT_TRUE(audio.StartUp());
  int32_t drivers = 0;
  audio.GetSystem()->GetDriverCount(drivers);
  EXPECT_EQ(drivers, 1) << "ALSA's default device, from the test's own .asoundrc";
  AudioDriverInfo driver;
  EXPECT_EQ(audio.GetSystem()->GetDriverInfo(0, driver), AudioResult::kOk);
  EXPECT_EQ(driver.speakerMode, SpeakerMode::kStereo);
  rate = driver.systemRate;

  const ChannelHandle channel = play(audio);
  EXPECT_FALSE(channel.IsNone());
  for (DWORD waited = 0; audio.IsChannelPlaying(channel) && waited < kPlayTimeoutMs; waited += 10) {
    audio.TickAudio();
    Sleep(10);
  }
  EXPECT_FALSE(audio.IsChannelPlaying(channel));
  Sleep(kDrainMs);
  audio.ShutDown();
  return ReadCapture();
}

// The frames at which sound is heard in a stretch, first to last.
struct Heard {
  size_t first;
  size_t last;
};

// The stretches of sound, apart where silence lasts at least gapFrames.
std::vector<Heard> HeardStretches(const std::vector<int16_t>& stereo, size_t gapFrames) {
  std::vector<Heard> heard;
  for (size_t i = 0; i < stereo.size() / 2; ++i) {
    if (std::max(std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])) <= kHeardLevel) {
      continue;
    }
    if (heard.empty() || i - heard.back().last > gapFrames) {
      heard.push_back(Heard{i, i});
    }
    heard.back().last = i;
  }
  return heard;
}

}  // namespace

TEST(WaveOutCapture, TheClickIsHeardWholeAndSilenceFollows) {
  int32_t rate = 0;
  const std::vector<int16_t> samples =
      Capture([](AudioManagerFMOD& audio) { return audio.StartEffect("audio/click.wav"); }, rate);
  const std::vector<Heard> heard = HeardStretches(samples, samples.size());
  ASSERT_EQ(heard.size(), 1u) << "no sound in " << samples.size() / 2 << " captured frames";
  // The click: 40 ms of a 1500 Hz tone at 0.8 of full scale, fading out.
  const double heardMs = (heard[0].last - heard[0].first + 1) * 1000.0 / rate;
  EXPECT_GT(heardMs, 36);
  EXPECT_LT(heardMs, 42);
  EXPECT_GT(PeakOf(samples), 20000);
  const double silenceMs = (samples.size() / 2 - 1 - heard[0].last) * 1000.0 / rate;
  EXPECT_GT(silenceMs, 200) << "silence after the click";
}

TEST(WaveOutCapture, AMidiSongIsHeardNoteByNoteThroughItsBank) {
  // The test bank's tone (441 Hz at key 69, 50 ms of release): A for 300 ms, a rest of 200 ms,
  // then the A an octave up for 300 ms.
  MidiTrackWriter track;
  track.Note(0, 0, 69, 127, 288).Note(480, 0, 81, 127, 288);
  const FixtureFile song(FixturePath("capture.mid"), Song(track));
  int32_t rate = 0;
  const std::vector<int16_t> samples = Capture(
      [&song](AudioManagerFMOD& audio) {
        audio.SetMidiSoundBank("audio/test_bank.dls");
        return audio.StartSound(song.Path(), false, true, false, false);
      },
      rate);
  const std::vector<Heard> heard = HeardStretches(samples, static_cast<size_t>(rate / 20));
  ASSERT_EQ(heard.size(), 2u) << "two notes in " << samples.size() / 2 << " captured frames";
  const double hertz[] = {441, 882};
  for (size_t i = 0; i < 2; ++i) {
    const double heardMs = (heard[i].last - heard[i].first + 1) * 1000.0 / rate;
    EXPECT_GT(heardMs, 290) << "note " << i;
    EXPECT_LT(heardMs, 360) << "note " << i;
    const std::vector<int16_t> left = SideOf(samples, 0, heard[i].first, heard[i].last - heard[i].first);
    EXPECT_NEAR(FrequencyOf(left, rate), hertz[i], 2) << "note " << i;
  }
  const double restMs = (heard[1].first - heard[0].last) * 1000.0 / rate;
  EXPECT_GT(restMs, 140);
  EXPECT_LT(restMs, 210);
}
