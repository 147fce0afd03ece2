/*
 * Tests AudioSystem by pulling the mix directly with Mix instead of through a device. The tests
 * cover the order of settings and Init, the error results, and how WAV sounds mix: volume, pan,
 * clipping, resampling, position, pause, loops and ramps. They also cover stale channel handles,
 * channel stealing, streams, memory accounting and MIDI songs rendered through a DLS bank. The
 * fixture writes each sound as a file it keeps for the test and starts a four-channel system at
 * 48000 Hz stereo. Ramp samples equal their frame index, so a mixed value shows which source frame
 * was played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/AudioSystem.h"
#include "audio/engine/WavFile.h"
#include "file/FileFunctions.h"
#include "platform/FileSystem.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"
#include "support/MvpackFixture.h"
#include "support/SynthFixture.h"

namespace {

using Samples = std::vector<int16_t>;

// Output frames per second, so 48 frames make a millisecond: 480 frames are 10 ms and 12000 frames
// are a quarter second.
constexpr int32_t kRate = 48000;

Samples Constant(size_t frames, int16_t value) { return Samples(frames, value); }

// Sample i is i (mod 32768): every frame tells its position.
Samples Ramp(size_t frames) {
  Samples samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<int16_t>(i % 32768);
  }
  return samples;
}

// A system on the no-sound output, 48000 Hz stereo, with sounds written as WAV fixtures.
class AudioSystemTest : public ::testing::Test {
protected:
  // The output and format are set before Init because after Init they answer kInitialized. The
  // four channels from Init(4) are what the stealing and stale-handle tests fill.
  void SetUp() override {
    ASSERT_EQ(system.SetOutput(OutputType::kNoSound), AudioResult::kOk);
    ASSERT_EQ(system.SetSoftwareFormat(kRate, SpeakerMode::kStereo, 0), AudioResult::kOk);
    ASSERT_EQ(system.Init(4), AudioResult::kOk);
  }

  std::string WriteWav(const Samples& samples, int32_t channels = 1, int32_t rate = kRate) {
    // Frames are samples divided by channels, so the four interleaved samples of a stereo sound
    // make 2 frames.
    const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
    return WriteFile(".wav", EncodeWav(samples.data(), frames, channels, rate));
  }

  std::string WriteFile(const std::string& extension, const std::vector<uint8_t>& bytes) {
    // The name is numbered by the count of files already written, so sound0.wav, sound1.dls and so
    // on never collide within a test.
    const std::string path = FixturePath("sound" + std::to_string(m_files.size()) + extension);
    // Holds each FixtureFile until the fixture ends, so streams can still read their files while
    // they play.
    m_files.push_back(std::make_unique<FixtureFile>(path, bytes));
    return path;
  }

  // A MIDI sound of the song through the bank in a file.
  Sound* MakeMidiSound(const std::vector<uint8_t>& song, const std::string& bankPath, uint32_t mode) {
    // The bank is named by path through dlsName. A failed CreateSound is reported, and its output
    // is returned anyway, so callers check for nullptr.
    CreateSoundInfo info;
    info.dlsName = bankPath;
    Sound* sound = nullptr;
    EXPECT_EQ(system.CreateSound(WriteFile(".mid", song), mode, info, sound), AudioResult::kOk);
    return sound;
  }

  // A bank file whose tone is a steady level, with the attack and release times: each frame shows
  // the gains of the voices, and nothing but their envelopes steps between two frames.
  std::string WriteSteadyBank(double attackSeconds, double releaseSeconds) {
    // The envelope uses the given attack and release times, and the other envelope arguments are
    // the ones every test here shares.
    DlsBankToWrite steady = ToneBank(DlsEnvelopeConnections(attackSeconds, 0, 1, releaseSeconds));
    // Replaces the tone's wave with 4400 samples all at 16000, a flat level, so the output changes
    // only as the voice gains and envelopes do.
    steady.waves[0].samples.assign(4400, 16000);
    return WriteFile(".dls", EncodeDlsBank(steady));
  }

  Sound* MakeSound(const Samples& samples, uint32_t mode = 0, int32_t channels = 1, int32_t rate = kRate) {
    Sound* sound = nullptr;
    EXPECT_EQ(system.CreateSound(WriteWav(samples, channels, rate), mode, CreateSoundInfo(), sound),
              AudioResult::kOk);
    return sound;
  }

  ChannelHandle Play(Sound* sound) {
    ChannelHandle channel;
    EXPECT_EQ(system.PlaySound(sound, false, channel), AudioResult::kOk);
    return channel;
  }

  // The next frames of the mix, stereo interleaved.
  Samples Mix(uint32_t frames) {
    // Two samples per frame for stereo output; with mono output Mix writes only the first half, as
    // MonoOutputAveragesTheSides shows.
    Samples out(frames * 2);
    system.Mix(out.data(), frames);
    return out;
  }

  // One channel of the next frames (0 left, 1 right).
  Samples MixSide(uint32_t frames, int side) {
    const Samples stereo = Mix(frames);
    Samples out;
    for (uint32_t i = 0; i < frames; ++i) {
      // Interleaved layout puts frame i's left sample at 2*i and its right sample at 2*i+1.
      out.push_back(stereo[2 * i + side]);
    }
    return out;
  }

  bool IsPlaying(ChannelHandle channel) {
    bool playing = false;
    // The result is ignored and playing starts false, so a handle the system rejects reads as not
    // playing.
    system.IsPlaying(channel, playing);
    return playing;
  }

  AudioSystem system;

private:
  std::vector<std::unique_ptr<FixtureFile>> m_files;
};

}  // namespace

// Runs without the fixture. Before Init, CreateSound and Update answer kUninitialized, and
// out-of-range settings answer kInvalidParam. After Init, every setting answers kInitialized;
// after Release, the system is uninitialized again.
TEST(AudioSystem, SettingsBelongBeforeInitAndSoundsAfterIt) {
  AudioSystem system;
  Sound* sound = nullptr;
  EXPECT_EQ(system.CreateSound("any.wav", 0, CreateSoundInfo(), sound), AudioResult::kUninitialized);
  EXPECT_EQ(system.Update(), AudioResult::kUninitialized);
  EXPECT_EQ(system.SetSoftwareFormat(4000, SpeakerMode::kStereo, 0), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetSoftwareFormat(48000, static_cast<SpeakerMode>(9), 0), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetSoftwareFormat(48000, SpeakerMode::kStereo, 2), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetDspBufferSize(16, 4), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetDspBufferSize(1024, 1), AudioResult::kInvalidParam);
  EXPECT_EQ(system.Init(0), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetDriver(0), AudioResult::kInvalidParam) << "test programs have no device";

  ASSERT_EQ(system.Init(2), AudioResult::kOk);
  EXPECT_EQ(system.Init(2), AudioResult::kInitialized);
  EXPECT_EQ(system.SetOutput(OutputType::kNoSound), AudioResult::kInitialized);
  EXPECT_EQ(system.SetSoftwareFormat(22050, SpeakerMode::kMono, 0), AudioResult::kInitialized);
  EXPECT_EQ(system.SetDspBufferSize(512, 4), AudioResult::kInitialized);
  EXPECT_EQ(system.Update(), AudioResult::kOk);

  EXPECT_EQ(system.Release(), AudioResult::kOk);
  EXPECT_EQ(system.Update(), AudioResult::kUninitialized);
}

TEST_F(AudioSystemTest, FilesThatDoNotPlayGiveTheirResults) {
  const FixtureFile text(FixturePath("notes.txt"), std::string("not a sound"));
  const Samples samples = Constant(8, 1);
  const std::string wav = WriteWav(samples);
  struct Case {
    std::string path;
    SoundType suggested;
    AudioResult result;
  };
  const Case cases[] = {
      {FixturePath("missing.wav"), SoundType::kUnknown, AudioResult::kFileNotFound},
      {text.Path(), SoundType::kMidi, AudioResult::kFormat},
      {text.Path(), SoundType::kUnknown, AudioResult::kFormat},
  };
  for (const Case& test : cases) {
    for (uint32_t mode : {0u, static_cast<uint32_t>(kSoundCreateStream)}) {
      // A non-null dummy pointer shows that a failed CreateSound writes nullptr rather than
      // leaving the output untouched.
      Sound* sound = reinterpret_cast<Sound*>(1);
      CreateSoundInfo info;
      info.suggestedType = test.suggested;
      // A bank is supplied, yet the text suggested as MIDI still fails with kFormat, the same as
      // when its type is unknown.
      info.dlsBank = ReadBank(ToneBank());
      EXPECT_EQ(system.CreateSound(test.path, mode, info, sound), test.result)
          << test.path << " mode " << mode;
      EXPECT_EQ(sound, nullptr);
    }
  }
}

TEST_F(AudioSystemTest, VolumeAndPanSetEachSide) {
  struct Case {
    float volume;
    float pan;
    int16_t left;
    int16_t right;
  };
  // Pan lowers only the far side: pan -0.5 keeps the left at 1000 and halves the right to 500.
  // Volume 2 is not capped, while pan 5 acts as full right, giving 0 and 2000. A negative volume
  // silences both sides.
  const Case cases[] = {
      {1, 0, 1000, 1000},    {0.5f, 0, 500, 500}, {1, -1, 1000, 0}, {1, 1, 0, 1000},
      {1, -0.5f, 1000, 500}, {2, 5, 0, 2000},     {-1, 0, 0, 0},
  };
  Sound* sound = MakeSound(Constant(4800, 1000));
  for (const Case& test : cases) {
    const ChannelHandle channel = Play(sound);
    EXPECT_EQ(system.SetVolume(channel, test.volume), AudioResult::kOk);
    EXPECT_EQ(system.SetPan(channel, test.pan), AudioResult::kOk);
    EXPECT_EQ(Mix(2), (Samples{test.left, test.right, test.left, test.right}))
        << "volume " << test.volume << " pan " << test.pan;
    // Stopping each case's channel leaves only the next case's channel in the mix, which keeps the
    // sums exact.
    system.Stop(channel);
  }
  const ChannelHandle channel = Play(sound);
  // NaN is refused for both volume and pan, even on a live channel.
  EXPECT_EQ(system.SetVolume(channel, NAN), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetPan(channel, NAN), AudioResult::kInvalidParam);
}

TEST_F(AudioSystemTest, StereoSoundsKeepTheirSidesAndLoudMixesClip) {
  // Four samples in two channels make 2 frames; the left value 100 and the right value -200 reach
  // their sides unchanged.
  Sound* stereo = MakeSound({100, -200, 100, -200}, 0, 2);
  Play(stereo);
  EXPECT_EQ(Mix(1), (Samples{100, -200}));
  Sound* loud = MakeSound(Constant(10, 30000));
  Play(loud);
  Play(loud);
  // Two channels of 30000 sum to 60000 on each side, which clips to the int16 maximum 32767.
  EXPECT_EQ(Mix(1), (Samples{32767, 32767}));
}

TEST_F(AudioSystemTest, FrequencyResamplesByInterpolation) {
  Sound* sound = MakeSound(Ramp(1000));
  ChannelHandle channel = Play(sound);
  // At half the output rate the channel advances half a source frame per output frame.
  ASSERT_EQ(system.SetFrequency(channel, kRate / 2), AudioResult::kOk);
  EXPECT_EQ(MixSide(5, 0), (Samples{0, 0, 1, 1, 2})) << "0, 0.5, 1, 1.5, 2 cut towards zero";
  system.Stop(channel);
  channel = Play(sound);
  system.SetFrequency(channel, kRate * 3);
  // At three times the rate the step is 3 source frames, so a ramp reads 0, 3, 6.
  EXPECT_EQ(MixSide(3, 0), (Samples{0, 3, 6}));
  // Zero, negative and infinite frequencies are each refused.
  EXPECT_EQ(system.SetFrequency(channel, 0), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetFrequency(channel, -100), AudioResult::kInvalidParam);
  EXPECT_EQ(system.SetFrequency(channel, INFINITY), AudioResult::kInvalidParam);
}

TEST_F(AudioSystemTest, SoundsOfOtherRatesPlayAtTheirOwnSpeed) {
  Sound* sound = MakeSound(Ramp(100), 0, 1, kRate / 4);
  const ChannelHandle channel = Play(sound);
  // A 12000 Hz sound advances a quarter frame per output frame. Positions 0, 0.25, 0.5 and 0.75
  // all truncate to 0, so each source value lasts 4 output frames.
  EXPECT_EQ(MixSide(9, 0), (Samples{0, 0, 0, 0, 1, 1, 1, 1, 2}));
  uint32_t milliseconds = 0;
  EXPECT_EQ(system.GetPositionMs(channel, milliseconds), AudioResult::kOk);
  EXPECT_EQ(milliseconds, 0u) << "2 of 12000 frames";
}

TEST_F(AudioSystemTest, PositionInMilliseconds) {
  Sound* sound = MakeSound(Ramp(4800));
  const ChannelHandle channel = Play(sound);
  // 10 ms is 480 frames, so mixing resumes at ramp value 480.
  ASSERT_EQ(system.SetPositionMs(channel, 10), AudioResult::kOk);
  EXPECT_EQ(MixSide(2, 0), (Samples{480, 481}));
  Mix(478);
  uint32_t milliseconds = 0;
  ASSERT_EQ(system.GetPositionMs(channel, milliseconds), AudioResult::kOk);
  // 480 frames after the seek plus 2 and 478 mixed make 960 frames, which is 20 ms.
  EXPECT_EQ(milliseconds, 20u);
  EXPECT_EQ(system.SetPositionMs(channel, 100), AudioResult::kInvalidPosition) << "4800 frames last 100 ms";
  // 99 ms is frame 4752, inside the sound, while 100 ms would be frame 4800, its end.
  EXPECT_EQ(system.SetPositionMs(channel, 99), AudioResult::kOk);
}

TEST_F(AudioSystemTest, PausedChannelsHoldTheirPlace) {
  Sound* sound = MakeSound(Ramp(100));
  ChannelHandle channel;
  // A channel started paused mixes silence and keeps position 0 until unpaused. Pausing again
  // freezes it through Mix(10), so playback resumes at 3.
  ASSERT_EQ(system.PlaySound(sound, true, channel), AudioResult::kOk);
  EXPECT_EQ(MixSide(3, 0), (Samples{0, 0, 0}));
  system.SetPaused(channel, false);
  EXPECT_EQ(MixSide(3, 0), (Samples{0, 1, 2}));
  system.SetPaused(channel, true);
  Mix(10);
  system.SetPaused(channel, false);
  EXPECT_EQ(MixSide(2, 0), (Samples{3, 4}));
}

TEST_F(AudioSystemTest, LoopCountsRepeatSoundsThatLoop) {
  struct Case {
    uint32_t mode;
    int32_t loopCount;
    uint32_t framesHeard;  // 0: still playing after 1000 frames
  };
  // On a looping sound, count 0 plays once, count 2 plays three passes of 100 frames, and -1 loops
  // without end. A sound without kSoundLoopNormal plays once whatever the count.
  const Case cases[] = {
      {kSoundLoopNormal, 0, 100},
      {kSoundLoopNormal, 2, 300},
      {kSoundLoopNormal, -1, 0},
      {0, -1, 100},
      {0, 3, 100},
  };
  for (const Case& test : cases) {
    Sound* sound = MakeSound(Constant(100, 7), test.mode);
    const ChannelHandle channel = Play(sound);
    ASSERT_EQ(system.SetLoopCount(channel, test.loopCount), AudioResult::kOk);
    const Samples left = MixSide(1000, 0);
    // Frames heard are the left samples equal to 7; silence after the sound ends adds none.
    const uint32_t heard = static_cast<uint32_t>(std::count(left.begin(), left.end(), 7));
    const std::string name = "mode " + std::to_string(test.mode) + " loops " + std::to_string(test.loopCount);
    if (test.framesHeard == 0) {
      EXPECT_EQ(heard, 1000u) << name;
      EXPECT_TRUE(IsPlaying(channel)) << name;
      system.Stop(channel);
    } else {
      EXPECT_EQ(heard, test.framesHeard) << name;
      EXPECT_FALSE(IsPlaying(channel)) << name;
    }
    EXPECT_EQ(system.ReleaseSound(sound), AudioResult::kOk);
  }
  const ChannelHandle channel = Play(MakeSound(Constant(10, 1)));
  // -1 is the only negative count accepted; -2 is refused.
  EXPECT_EQ(system.SetLoopCount(channel, -2), AudioResult::kInvalidParam);
}

TEST_F(AudioSystemTest, VolumeRampGlidesInsteadOfJumping) {
  Sound* sound = MakeSound(Constant(1000, 6400));
  const ChannelHandle channel = Play(sound);
  // With the ramp on, a volume change glides linearly over Mixer::kRampFrames: frame 0 keeps 6400,
  // the midpoint reads 3200, and the ramp ends at 0. With the ramp off, volume 1 applies on the
  // very next frame.
  ASSERT_EQ(system.SetVolumeRamp(channel, true), AudioResult::kOk);
  system.SetVolume(channel, 0);
  const Samples left = MixSide(Mixer::kRampFrames + 2, 0);
  EXPECT_EQ(left[0], 6400);
  EXPECT_EQ(left[Mixer::kRampFrames / 2], 3200);
  EXPECT_EQ(left[Mixer::kRampFrames], 0);
  EXPECT_EQ(left[Mixer::kRampFrames + 1], 0);
  system.SetVolumeRamp(channel, false);
  system.SetVolume(channel, 1);
  EXPECT_EQ(MixSide(1, 0), Samples{6400});
}

TEST_F(AudioSystemTest, StaleHandlesAnswerInvalidHandle) {
  Sound* sound = MakeSound(Constant(10, 1));
  const ChannelHandle ended = Play(sound);
  // The 10-frame sound plays out within the 20 mixed frames, so ended refers to a channel that
  // finished on its own.
  Mix(20);
  const ChannelHandle stopped = Play(sound);
  system.Stop(stopped);
  Sound* released = MakeSound(Constant(10, 1));
  const ChannelHandle ofReleased = Play(released);
  system.ReleaseSound(released);
  // A copy of a real handle with an out-of-range slot.
  ChannelHandle forged = ended;
  forged.slot = 1000;
  const std::function<AudioResult(ChannelHandle)> calls[] = {
      [&](ChannelHandle c) { return system.Stop(c); },
      [&](ChannelHandle c) {
        // playing starts true, so a call only passes as rejected if IsPlaying both clears it and
        // answers kInvalidHandle.
        bool playing = true;
        const AudioResult result = system.IsPlaying(c, playing);
        return playing ? AudioResult::kOk : result;
      },
      [&](ChannelHandle c) { return system.SetVolume(c, 1); },
      [&](ChannelHandle c) { return system.SetPan(c, 0); },
      [&](ChannelHandle c) { return system.SetFrequency(c, 100); },
      [&](ChannelHandle c) { return system.SetPaused(c, false); },
      [&](ChannelHandle c) { return system.SetLoopCount(c, 0); },
      [&](ChannelHandle c) { return system.SetPositionMs(c, 0); },
      [&](ChannelHandle c) {
        uint32_t milliseconds = 0;
        return system.GetPositionMs(c, milliseconds);
      },
      [&](ChannelHandle c) { return system.SetVolumeRamp(c, true); },
  };
  // A new sound takes the freed slots: the stale handles must not reach it.
  for (int i = 0; i < 4; ++i) {
    // Four plays fill all four slots, so each stale handle's slot now holds a new channel of a
    // different generation.
    Play(sound);
  }
  // The list ends with a default-constructed handle, which must be rejected as well.
  for (const ChannelHandle& stale : {ended, stopped, ofReleased, forged, ChannelHandle()}) {
    for (const auto& call : calls) {
      EXPECT_EQ(call(stale), AudioResult::kInvalidHandle)
          << "slot " << stale.slot << " generation " << stale.generation;
    }
  }
}

// With four channels, the fourth one-shot needs a slot. The looping music is passed over, and the
// oldest one-shot, first, is the channel taken.
TEST_F(AudioSystemTest, AFullSystemTakesTheOldestChannelThatEnds) {
  Sound* loop = MakeSound(Constant(10, 1), kSoundLoopNormal);
  Sound* shot = MakeSound(Constant(10, 1));
  const ChannelHandle music = Play(loop);
  const ChannelHandle first = Play(shot);
  const ChannelHandle second = Play(shot);
  const ChannelHandle third = Play(shot);
  const ChannelHandle fourth = Play(shot);
  EXPECT_TRUE(IsPlaying(music)) << "endless loops are taken last";
  EXPECT_FALSE(IsPlaying(first));
  EXPECT_TRUE(IsPlaying(second) && IsPlaying(third) && IsPlaying(fourth));
}

TEST_F(AudioSystemTest, StreamsMixLikeTheWholeSound) {
  // Longer than a stream's window, at a rate that needs interpolation across its edges.
  Samples samples(20000);
  for (size_t i = 0; i < samples.size(); ++i) {
    // A slow sine plus a step pattern of period 7 makes neighbouring samples differ, so any
    // interpolation error would change the mix.
    samples[i] = static_cast<int16_t>(std::lround(8000 * std::sin(i * 0.01) + (i % 7) * 300));
  }
  const std::string path = WriteWav(samples, 1, 44100);
  Sound* whole = nullptr;
  Sound* stream = nullptr;
  ASSERT_EQ(system.CreateSound(path, kSoundLoopNormal, CreateSoundInfo(), whole), AudioResult::kOk);
  ASSERT_EQ(system.CreateStream(path, kSoundLoopNormal, CreateSoundInfo(), stream), AudioResult::kOk);
  ASSERT_TRUE(stream->IsStream());
  // Loop count 1 gives two passes. One pass of 20000 frames at 44100 Hz lasts about 21769 output
  // frames, so 50000 frames cover both passes and the silence after them. Stopping the channel
  // frees it for the next call.
  auto heard = [&](Sound* sound, uint32_t startMs) {
    const ChannelHandle channel = Play(sound);
    system.SetLoopCount(channel, 1);
    system.SetPositionMs(channel, startMs);
    const Samples mixed = Mix(50000);
    system.Stop(channel);
    return mixed;
  };
  EXPECT_EQ(heard(stream, 0), heard(whole, 0));
  EXPECT_EQ(heard(stream, 300), heard(whole, 300)) << "a seek into the stream";
}

TEST_F(AudioSystemTest, AStreamPlaysOnOneChannelAtATime) {
  Sound* stream = nullptr;
  ASSERT_EQ(system.CreateStream(WriteWav(Ramp(100)), 0, CreateSoundInfo(), stream), AudioResult::kOk);
  const ChannelHandle first = Play(stream);
  const ChannelHandle second = Play(stream);
  // Playing a stream again ends its earlier channel, and the new channel starts from frame 0.
  EXPECT_FALSE(IsPlaying(first));
  EXPECT_TRUE(IsPlaying(second));
  EXPECT_EQ(MixSide(2, 0), (Samples{0, 1}));
}

TEST_F(AudioSystemTest, EachUpdateMixesOneBuffer) {
  // Release comes first because settings are refused while the system is initialized.
  system.Release();
  system.SetOutput(OutputType::kNoSound);
  system.SetDspBufferSize(480, 4);
  ASSERT_EQ(system.Init(4), AudioResult::kOk);
  const ChannelHandle channel = Play(MakeSound(Ramp(4800)));
  for (int i = 0; i < 3; ++i) {
    // Each Update mixes one 480-frame buffer, which is 10 ms, so three updates reach 30 ms.
    system.Update();
  }
  uint32_t milliseconds = 0;
  system.GetPositionMs(channel, milliseconds);
  EXPECT_EQ(milliseconds, 30u);
}

TEST_F(AudioSystemTest, MonoOutputAveragesTheSides) {
  system.Release();
  system.SetOutput(OutputType::kNoSound);
  system.SetSoftwareFormat(kRate, SpeakerMode::kMono, 0);
  ASSERT_EQ(system.Init(4), AudioResult::kOk);
  const ChannelHandle channel = Play(MakeSound(Constant(10, 1000)));
  // Hard left gives left 1000 and right 0; the mono sample is their average, 500. The second
  // sample stays -1 because a mono mix writes one sample per frame.
  system.SetPan(channel, -1);
  Samples out(2, -1);
  system.Mix(out.data(), 1);
  EXPECT_EQ(out, (Samples{500, -1}));
}

TEST_F(AudioSystemTest, MemoryFollowsTheSounds) {
  int64_t before = 0;
  int64_t peak = 0;
  system.GetMemoryStats(before, peak);
  Sound* sound = MakeSound(Constant(48000, 1));
  int64_t with = 0;
  system.GetMemoryStats(with, peak);
  // 48000 mono 16-bit samples take 96000 bytes, so the sound must account for at least that much.
  EXPECT_GE(with - before, 96000);
  system.ReleaseSound(sound);
  int64_t after = 0;
  system.GetMemoryStats(after, peak);
  EXPECT_EQ(after, before);
  // Releasing returns the current figure to where it was, while the peak keeps the highest figure
  // reached.
  EXPECT_EQ(peak, with);
  EXPECT_EQ(system.ReleaseSound(sound), AudioResult::kInvalidParam) << "released already";
  ChannelHandle channel;
  // A pointer released once is refused by both ReleaseSound and PlaySound.
  EXPECT_EQ(system.PlaySound(sound, false, channel), AudioResult::kInvalidParam);
}

// A quarter of a second: a note of an eighth of a second, then silence.
std::vector<uint8_t> ShortSong() {
  MidiTrackWriter track;
  // At kSongTicksPerQuarter / 2 ticks to the quarter second, the note lasts 6000 frames and the
  // song ends at 12000 frames.
  track.Note(0, 0, 69, 100, kSongTicksPerQuarter / 4).End(kSongTicksPerQuarter / 2);
  return Song(track);
}

TEST_F(AudioSystemTest, MidiSoundsAreStreamsRenderedThroughTheirBank) {
  const std::string bank = WriteFile(".dls", EncodeDlsBank(ToneBank()));
  Sound* sound = MakeMidiSound(ShortSong(), bank, kSoundLoopNormal);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsStream());
  EXPECT_EQ(sound->GetChannels(), 2);
  EXPECT_EQ(sound->GetSampleRate(), kRate);
  // A quarter second at 48000 Hz is 12000 frames.
  EXPECT_EQ(sound->GetLengthFrames(), 12000u);

  // Looping, the song starts again at its end.
  const ChannelHandle channel = Play(sound);
  const Samples first = Mix(12000);
  EXPECT_NEAR(FrequencyOf(SideOf(first, 0, 0, 6000), kRate), 441, 1);
  EXPECT_EQ(PeakOf(SideOf(first, 0, 6240, 5760)), 0) << "silent after the note's 5 ms fade";
  // The second pass repeats the first sample for sample, so the loop restarts exactly at frame
  // 12000.
  EXPECT_EQ(Mix(12000), first);
  uint32_t milliseconds = 0;
  Mix(3000);
  system.GetPositionMs(channel, milliseconds);
  // 24000 frames are two full passes, and the further 3000 frames are 62.5 ms into the third,
  // which truncates to 62.
  EXPECT_EQ(milliseconds, 62u);

  // Played once, it ends with the song.
  system.SetLoopCount(channel, 0);
  // With the count now 0, the 12000 frames run past the end of the current pass, which started
  // 3000 frames earlier.
  Mix(12000);
  EXPECT_FALSE(IsPlaying(channel));
}

TEST_F(AudioSystemTest, AMidiSongPlayedOnceEndsWithItsNotesDyingAwayAndALoopTurnsAtItsLength) {
  const std::string bank = WriteSteadyBank(0, 0.1);
  MidiTrackWriter track;
  track.Raw(0, {0x90, 69, 127}).End(kSongTicksPerQuarter / 2);  // a quarter of a second, held throughout
  Sound* sound = MakeMidiSound(Song(track), bank, kSoundLoopNormal);
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->GetLengthFrames(), 12000u);

  const ChannelHandle once = Play(sound);
  system.SetLoopCount(once, 0);
  // The song, plus the 100 ms release of 4800 frames, plus 2400 frames that must be silent.
  const Samples left = MixSide(12000 + 4800 + 2400, 0);
  const int held = left[11999];
  ASSERT_GT(held, 3000);
  // 96 dB in the release's 100 ms, from the song's end on.
  EXPECT_NEAR(20 * std::log10(left[12000 + 1200] / static_cast<double>(held)), -24, 0.3);
  EXPECT_EQ(PeakOf(SideOf(left, 0, 12000 + 4800, 2400)), 0);
  EXPECT_FALSE(IsPlaying(once)) << "ended after its tail";

  const ChannelHandle looping = Play(sound);
  const Samples turning = MixSide(12000 + 4800 + 100, 0);
  EXPECT_EQ(turning[11999], held);
  // At the turn the new pass's note starts at full level while the old note is still at the start
  // of its release, so the two sum to about twice held.
  EXPECT_NEAR(turning[12000], 2 * held, 2)
      << "the song starts again at its length, over the last pass's note";
  EXPECT_EQ(turning[12000 + 4800 + 50], held) << "the new pass's note alone once the last one has died away";
  uint32_t milliseconds = 0;
  system.GetPositionMs(looping, milliseconds);
  // The loop turned at 12000 frames; the 4900 frames since then make 102.08 ms, which truncates to
  // 102.
  EXPECT_EQ(milliseconds, 102u);
}

// The volume that puts a voice of the steady bank, placed on one side, at about 360, as in the
// synthesizer's test of stops, and that test's bound: 360 over the 240 frames of a 5 ms fade.
constexpr uint8_t kVoiceLevelVolume = 27;
// The fade would step about 1.5 per frame; anything steeper than this bound counts as a click.
constexpr float kStopStepBound = 2.5f;

TEST_F(AudioSystemTest, AtALoopTurnTheNotesOfTheEndingPassDieAwayUnderTheNewPass) {
  // The 20 ms attack keeps each note's start below the step bound, and the 100 ms release does the
  // same for each note's end.
  const std::string bank = WriteSteadyBank(0.02, 0.1);
  // B on the right for the first half of the quarter second, then A on the left, let go on the
  // song's last frame. Channel 1 is set at the start of every pass; channel 0 is centred and at
  // full volume there, and placed only where A starts.
  constexpr uint32_t kEighth = kSongTicksPerQuarter / 4;  // 6000 frames
  MidiTrackWriter track;
  track.Controller(0, 1, 10, 127)
      .Controller(0, 1, 7, kVoiceLevelVolume)
      .Note(0, 1, 69, 127, kEighth)
      .Controller(0, 0, 10, 64)
      .Controller(0, 0, 7, 127)
      .Controller(kEighth, 0, 10, 0)
      .Controller(kEighth, 0, 7, kVoiceLevelVolume)
      .Note(kEighth, 0, 69, 127, kEighth);
  Sound* sound = MakeMidiSound(Song(track), bank, kSoundLoopNormal);
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->GetLengthFrames(), 12000u);
  Play(sound);
  const Samples stereo = Mix(12000 + 6000);
  const Samples left = SideOf(stereo, 0, 0, 18000);
  const Samples right = SideOf(stereo, 1, 0, 18000);
  const int held = left[11999];
  ASSERT_GT(held, 300);
  // No step on either side exceeds the bound, so neither the turn nor the note starts click.
  EXPECT_LT(SteepestStep(left), kStopStepBound);
  EXPECT_LT(SteepestStep(right), kStopStepBound);
  // A dies away over its 100 ms release where it was, while B starts the new pass on its frame.
  EXPECT_NEAR(20 * std::log10(left[12000 + 1200] / static_cast<double>(held)), -24, 0.5);
  // From 4800 frames into the new pass, the left side is silent: A has died away, and the new pass
  // puts nothing on the left until frame 18000.
  EXPECT_EQ(PeakOf(Samples(left.begin() + 12000 + 4800, left.end())), 0);
  // The right side of the new pass repeats the first pass exactly, so A's tail and the controller
  // resets leave B untouched.
  EXPECT_EQ(Samples(right.begin() + 12000, right.end()), Samples(right.begin(), right.begin() + 6000));
}

TEST_F(AudioSystemTest, ASeekFadesOutWhatTheSongPlayedUnderWhatItPlaysFromThere) {
  const std::string bank = WriteSteadyBank(0.02, 0);
  // A on the left for a quarter second, then B on the right.
  MidiTrackWriter track;
  track.Controller(0, 0, 10, 0)
      .Controller(0, 0, 7, kVoiceLevelVolume)
      .Controller(0, 1, 10, 127)
      .Controller(0, 1, 7, kVoiceLevelVolume)
      .Note(0, 0, 69, 127, kSongTicksPerQuarter / 2)
      .Note(kSongTicksPerQuarter / 2, 1, 69, 127, kSongTicksPerQuarter / 2);
  Sound* sound = MakeMidiSound(Song(track), bank, 0);
  ASSERT_NE(sound, nullptr);
  struct Case {
    const char* seek;
    uint32_t from;  // frames played
    uint32_t toMs;
  };
  // 125 ms is frame 6000, inside A; 250 ms is frame 12000, where B starts.
  const Case cases[] = {
      {"inside A, which started before", 4800, 125},
      {"to the start of B", 4800, 250},
      // The stream has read on past A's end, which must not be what fades.
      {"from the last of A", 11000, 125},
  };
  // Frames of the seek's fade, which is 5 ms at 48000 Hz.
  const uint32_t fade = 240;
  for (const Case& test : cases) {
    // The song from the frame, as a channel that has played nothing yet hears it.
    ChannelHandle channel = Play(sound);
    ASSERT_EQ(system.SetPositionMs(channel, test.toMs), AudioResult::kOk);
    const Samples fresh = Mix(2400);

    channel = Play(sound);
    const Samples before = Mix(test.from);
    ASSERT_EQ(system.SetPositionMs(channel, test.toMs), AudioResult::kOk);
    const Samples after = Mix(2400);
    for (int side = 0; side < 2; ++side) {
      // The last frame before the seek, joined to the 2400 frames after it, so a jump across the
      // seek would show as a steep step.
      Samples heard = SideOf(before, side, test.from - 1, 1);
      const Samples next = SideOf(after, side, 0, 2400);
      heard.insert(heard.end(), next.begin(), next.end());
      EXPECT_LT(SteepestStep(heard), kStopStepBound) << test.seek << ", side " << side;
    }
    // After the fade, the seeked channel matches the fresh one exactly on both sides.
    EXPECT_EQ(Samples(after.begin() + 2 * fade, after.end()), Samples(fresh.begin() + 2 * fade, fresh.end()))
        << test.seek << ": then the song from there";
    EXPECT_EQ(SideOf(after, 1, 0, fade), SideOf(fresh, 1, 0, fade)) << test.seek << ": B on its frame";
    const int held = before[2 * (test.from - 1)];
    ASSERT_GT(held, 300) << test.seek;
    for (uint32_t i = 0; i < fade; i += 60) {
      // The seeked mix minus the fresh mix is the fading old sound, which should equal
      // held*(240-i)/240. At i=60 that is 0.75*held, checked every 60 frames.
      EXPECT_NEAR(after[2 * i] - fresh[2 * i], held * (fade - i) / static_cast<double>(fade), 1.5)
          << test.seek << ": A falls evenly, frame " << i;
    }
  }
}

TEST_F(AudioSystemTest, AMidiChannelSeeksPausesAndTurnsLikeAnyOther) {
  const std::string bank = WriteFile(".dls", EncodeDlsBank(ToneBank()));
  MidiTrackWriter track;
  // Two notes of half a second each make the song one second, or 48000 frames.
  track.Note(0, 0, 69, 100, kSongTicksPerQuarter)
      .Note(kSongTicksPerQuarter, 0, 81, 100, kSongTicksPerQuarter);
  Sound* sound = MakeMidiSound(Song(track), bank, 0);
  ASSERT_NE(sound, nullptr);
  const ChannelHandle channel = Play(sound);
  const double loud = RmsOf(MixSide(4800, 0));
  // 1000 ms is the song's length and is refused, while 500 ms lands on the second note's start.
  EXPECT_EQ(system.SetPositionMs(channel, 1000), AudioResult::kInvalidPosition);
  EXPECT_EQ(system.SetPositionMs(channel, 500), AudioResult::kOk);
  const Samples second = MixSide(4800, 0);
  // The first 240 frames, the 5 ms fade of the first note, are skipped; after them, note 81 sounds
  // twice the pitch of note 69's 441 Hz.
  EXPECT_NEAR(FrequencyOf(Samples(second.begin() + 240, second.end()), kRate), 882, 1)
      << "the second note, from its start, once the first has faded";
  uint32_t milliseconds = 0;
  system.GetPositionMs(channel, milliseconds);
  // Seeking to 500 ms and then mixing 4800 frames, which is 100 ms, gives 600 ms.
  EXPECT_EQ(milliseconds, 600u);
  system.SetPaused(channel, true);
  EXPECT_EQ(PeakOf(MixSide(4800, 0)), 0);
  system.SetPaused(channel, false);
  system.SetVolume(channel, 0.5f);
  // Half the volume halves the RMS against the first note's opening 100 ms.
  EXPECT_NEAR(RmsOf(MixSide(4800, 0)) / loud, 0.5, 0.02);
  system.SetPan(channel, 1);
  EXPECT_EQ(PeakOf(MixSide(4800, 0)), 0);
  system.SetFrequency(channel, 2 * kRate);
  system.SetPan(channel, 0);
  // At twice the rate the second note's 882 Hz plays at 1764 Hz.
  EXPECT_NEAR(FrequencyOf(MixSide(4800, 0), kRate), 1764, 2) << "twice as fast, an octave up";
}

TEST_F(AudioSystemTest, AMidiSoundFailsWhenItsBankIsMissingOrDamaged) {
  const std::string damaged = WriteFile(".dls", {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'D', 'L', 'S', ' '});
  // A bank whose header tells 12 bytes, packed with 16 MiB of zeros after them.
  const std::string packed = WriteFile(
      ".dls", MvpackOfRepeatedFill({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'D', 'L', 'S', ' '}, 0, 16u << 20));
  const std::string song = WriteFile(".mid", ShortSong());
  struct Case {
    std::string bank;
    AudioResult result;
    std::string logged;
  };
  std::vector<Case> cases = {
      {FixturePath("absent.dls"), AudioResult::kFileNotFound,
       "MIDI sound bank " + FixturePath("absent.dls") + " not found"},
      {damaged, AudioResult::kFileBad, "MIDI sound bank " + damaged + " does not load"},
      {packed, AudioResult::kFileNotFound,
       "MVPACK: the header announces 16777216 bytes; by its first bytes, the file's loader can use at most "
       "12"},
  };
  // An empty bank name falls back to the system's bank. The case is added only when that bank is
  // unnamed or its file is absent, since an existing bank would load.
  const std::string systemBank = GetSystemMidiSoundBankPath();
  if (systemBank.empty()) {
    cases.push_back({"", AudioResult::kFileNotFound, "no DLS bank is named and the system keeps none"});
  } else if (!FileExists(systemBank)) {
    cases.push_back({"", AudioResult::kFileNotFound, "MIDI sound bank " + systemBank + " not found"});
  }
  for (const Case& test : cases) {
    LogCapture log;
    CreateSoundInfo info;
    info.dlsName = test.bank;
    // The dummy pointer shows that each failure writes nullptr.
    Sound* sound = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(system.CreateSound(song, kSoundLoopNormal, info, sound), test.result) << test.bank;
    EXPECT_EQ(sound, nullptr);
    // On failure the message shows the first logged line, to compare with the expected text.
    EXPECT_TRUE(log.Contains(test.logged))
        << test.bank << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}

TEST_F(AudioSystemTest, MidiSoundsShareTheirBankWhileTheyLast) {
  const std::string bank = WriteFile(".dls", EncodeDlsBank(ToneBank()));
  int64_t before = 0;
  int64_t peak = 0;
  system.GetMemoryStats(before, peak);
  Sound* first = MakeMidiSound(ShortSong(), bank, 0);
  int64_t one = 0;
  system.GetMemoryStats(one, peak);
  Sound* second = MakeMidiSound(ShortSong(), bank, 0);
  int64_t two = 0;
  system.GetMemoryStats(two, peak);
  // The bank's own size, measured by reading the same tone bank apart from the system.
  const int64_t bankBytes = static_cast<int64_t>(ReadBank(ToneBank())->GetMemoryBytes());
  EXPECT_GT(one - before, bankBytes);
  // The first sound costs more than the bank. The second costs less than that first cost minus
  // half the bank, which it could not if it had loaded a second copy.
  EXPECT_LT(two - one, one - before - bankBytes / 2) << "the second sound reads no bank of its own";
  system.ReleaseSound(first);
  system.ReleaseSound(second);
  int64_t after = 0;
  system.GetMemoryStats(after, peak);
  // After both sounds are released the figure returns to where it started, so the shared bank is
  // freed with the last of them.
  EXPECT_EQ(after, before) << "the bank goes with its last sound";
}
