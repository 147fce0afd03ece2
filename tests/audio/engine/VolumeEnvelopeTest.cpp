/*
 * Tests VolumeEnvelope, the gain curve a voice applies, started from a DlsArticulation, a key, a
 * velocity and a rate. The Gains helper drives it the way a voice does. It asks for the frames
 * left in the current stage, steps the gain through that span, then reports the span and the last
 * gain back through Ran. The tests cover stage timing, velocity and key scaling, release from any
 * level, the default articulation, and the 5 ms fade that sets the steepest allowed fall.
 */
#include "audio/engine/VolumeEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A rate at which a frame is a millisecond.
constexpr int32_t kRate = 1000;

float Db(float gain) { return 20 * std::log10(gain); }

// The gain frame by frame, run the way a voice runs it, until the envelope finishes or frames
// have passed; released at the frame releaseAt.
std::vector<float> Gains(VolumeEnvelope& envelope, uint32_t frames, uint32_t releaseAt = UINT32_MAX) {
  std::vector<float> gains;
  while (gains.size() < frames) {
    // Release is called before FramesInStage, so the span read next already belongs to the release
    // stage.
    if (gains.size() == releaseAt) {
      envelope.Release();
    }
    uint32_t span = envelope.FramesInStage();
    if (envelope.IsFinished()) {
      break;
    }
    // The span stops at the frame budget and at releaseAt, so the release lands on exactly frame
    // releaseAt.
    span = std::min<uint32_t>(span, static_cast<uint32_t>(frames - gains.size()));
    if (gains.size() < releaseAt) {
      span = std::min<uint32_t>(span, static_cast<uint32_t>(releaseAt - gains.size()));
    }
    float gain = envelope.Gain();
    for (uint32_t i = 0; i < span; ++i) {
      gains.push_back(gain);
      // Each stage is the recurrence gain × Factor + Step. A linear ramp needs only a Step, and a
      // fall at a steady dB rate needs only a Factor below 1.
      gain = gain * envelope.Factor() + envelope.Step();
    }
    // Ran takes the frames run and the gain after the last one, so the next span starts where this
    // one ended.
    envelope.Ran(span, gain);
  }
  return gains;
}

// The times are in seconds. As the next test shows, a sustain of 0.5 is held at -48 dB, half of
// the 96 dB range.
DlsArticulation Envelope(float delay, float attack, float hold, float decay, float sustain, float release) {
  DlsArticulation articulation;
  articulation.delaySeconds = delay;
  articulation.attackSeconds = attack;
  articulation.holdSeconds = hold;
  articulation.decaySeconds = decay;
  articulation.sustainLevel = sustain;
  articulation.releaseSeconds = release;
  return articulation;
}

}  // namespace

// At 1 ms a frame: the delay covers frames 0–9 and the attack frames 10–109, so frame 60 is 50/100
// = 0.5. The hold covers frames 110–159. The decay at 96 dB a second reaches -48 dB by frame 660.
// The release at 1000 falls 48 dB at 96 dB per 0.5 s, which takes 250 frames, so the envelope ends
// at 1250.
TEST(VolumeEnvelope, StagesFollowOneAnotherAsTheArticulationSays) {
  VolumeEnvelope envelope;
  envelope.Start(Envelope(0.01f, 0.1f, 0.05f, 1, 0.5f, 0.5f), 60, 127, kRate);
  const std::vector<float> gains = Gains(envelope, 2000, 1000);
  ASSERT_EQ(gains.size(), 1250u) << "the release from -48 dB takes half its time";
  EXPECT_EQ(*std::max_element(gains.begin(), gains.begin() + 10), 0) << "delay";
  EXPECT_NEAR(gains[60], 0.5, 1e-4) << "attack, linear in amplitude";
  EXPECT_NEAR(gains[109], 0.99, 1e-4);
  EXPECT_EQ(gains[110], 1) << "hold";
  EXPECT_EQ(gains[159], 1);
  EXPECT_NEAR(Db(gains[160 + 250]), -24, 0.01) << "decay, 96 dB a second";
  EXPECT_NEAR(Db(gains[660]), -48, 0.01) << "reaches the sustain level";
  EXPECT_NEAR(Db(gains[999]), -48, 0.001) << "sustain";
  EXPECT_NEAR(Db(gains[1125]), -72, 0.05) << "release, 96 dB in its time";
  EXPECT_TRUE(envelope.IsFinished());
}

// Full velocity, 128 of 128, scales the attack by 2^(-1200/1200), so 200 ms becomes 100 ms. Key 64
// scales the decay by 2^(64/128), so 500 ms becomes about 707 ms. Velocity 0 and key 0 leave their
// times unchanged.
TEST(VolumeEnvelope, VelocityShortensTheAttackAndTheKeyLengthensTheDecay) {
  DlsArticulation articulation = Envelope(0, 0.2f, 0, 0.5f, 0, 0);
  articulation.velocityToAttackTimecents = -1200;  // half the attack at full velocity
  articulation.keyToDecayTimecents = 1200;         // twice the decay at key 128
  VolumeEnvelope loud;
  loud.Start(articulation, 0, 128, kRate);
  const std::vector<float> fast = Gains(loud, 2000);
  EXPECT_NEAR(fast[50], 0.5, 1e-4) << "a 100 ms attack";
  EXPECT_EQ(fast.size(), 100u + 500u) << "the decay ends in silence, since sustain is 0";
  VolumeEnvelope high;
  high.Start(articulation, 64, 0, kRate);
  const std::vector<float> slow = Gains(high, 2000);
  EXPECT_NEAR(slow[100], 0.5, 1e-4) << "a 200 ms attack";
  EXPECT_NEAR(slow.size(), 200u + 707u, 1) << "a decay 2^(1/2) times as long";
}

TEST(VolumeEnvelope, AReleaseStartsWhereverTheGainStands) {
  VolumeEnvelope envelope;
  envelope.Start(Envelope(0, 0.1f, 0, 0, 1, 1), 60, 100, kRate);
  // The attack rises 1/100 a frame, so the release at frame 50 starts from 0.49. A release of 1 s
  // for 96 dB then runs about 940 more frames.
  const std::vector<float> gains = Gains(envelope, 2000, 50);
  EXPECT_NEAR(gains[49], 0.49, 1e-4);
  EXPECT_TRUE(envelope.IsFinished());
  // From -6.2 dB down to -96 dB at 96 dB a second.
  EXPECT_NEAR(gains.size(), 50 + (96 + Db(0.5f)) / 96 * 1000, 2);

  VolumeEnvelope delayed;
  delayed.Start(Envelope(0.1f, 0, 0, 0, 1, 1), 60, 100, kRate);
  // A release during the delay finishes the envelope at once.
  EXPECT_EQ(Gains(delayed, 2000, 50).size(), 50u) << "released in its delay: nothing sounded";
}

// With no times the gain is 1 from the first frame. The zero release becomes the fade: at 1000
// frames a second it lasts 5 frames and falls 0.2 each frame.
TEST(VolumeEnvelope, WithoutTimesTheNoteSoundsAtOnceAndFadesOutOnItsNoteOff) {
  VolumeEnvelope envelope;
  envelope.Start(DlsArticulation(), 60, 100, kRate);
  const std::vector<float> gains = Gains(envelope, 100, 40);
  EXPECT_EQ(gains[0], 1);
  EXPECT_EQ(gains[39], 1);
  // Five frames of a millisecond each, falling evenly from full scale.
  const std::vector<float> fade = {1, 0.8f, 0.6f, 0.4f, 0.2f};
  ASSERT_EQ(gains.size(), 40 + fade.size());
  for (size_t i = 0; i < fade.size(); ++i) {
    EXPECT_NEAR(gains[40 + i], fade[i], 1e-6f) << i;
  }
  EXPECT_TRUE(envelope.IsFinished());
}

// The largest fall from one frame to the next.
float SteepestFall(const std::vector<float>& gains) {
  // Starting at 0 means a rise never counts as a fall.
  float steepest = 0;
  for (size_t i = 1; i < gains.size(); ++i) {
    steepest = std::max(steepest, gains[i - 1] - gains[i]);
  }
  return steepest;
}

// At 48 kHz the fade is 240 frames, a fall of 1/240 a frame. For example, a 0.06 s release
// finishes in 2880 frames, 60 ms, while releases of 0.02 s or less end in the 240-frame fade.
TEST(VolumeEnvelope, NoReleaseFallsFasterThanTheFadeThatStopsAVoice) {
  constexpr int32_t kAudioRate = 48000;
  const uint32_t fadeFrames = VolumeEnvelope::FadeFrames(kAudioRate);
  ASSERT_EQ(fadeFrames, 240u) << "5 ms";
  struct Case {
    float releaseSeconds;
    size_t framesAfterNoteOff;  // until the envelope finishes
  };
  // Releases quicker than 55 ms would fall faster than the fade at their start: they fade.
  const Case cases[] = {
      {0, fadeFrames}, {0.001f, fadeFrames}, {0.02f, fadeFrames}, {0.06f, 2880}, {0.5f, 24000}};
  for (const Case& test : cases) {
    VolumeEnvelope envelope;
    envelope.Start(Envelope(0, 0, 0, 0, 1, test.releaseSeconds), 60, 100, kAudioRate);
    const std::vector<float> gains = Gains(envelope, 100000, 100);
    EXPECT_TRUE(envelope.IsFinished());
    EXPECT_NEAR(gains.size() - 100, test.framesAfterNoteOff, 1) << test.releaseSeconds;
    EXPECT_LE(SteepestFall(gains), 1.0f / fadeFrames + 1e-6f) << test.releaseSeconds;
  }

  // A stop fades evenly from wherever the gain stands, here half way down a slow release.
  VolumeEnvelope stopped;
  stopped.Start(Envelope(0, 0, 0, 0, 1, 1), 60, 100, kAudioRate);
  // The release starts at frame 24000 and runs 24000 frames, half of its 1 s, so the last gain
  // stands at about -48 dB.
  const float halfWay = Gains(stopped, 48000, 24000).back();
  stopped.FadeOut();
  const std::vector<float> fade = Gains(stopped, 100000);
  EXPECT_TRUE(stopped.IsFinished());
  ASSERT_EQ(fade.size(), fadeFrames);
  EXPECT_NEAR(fade[0], halfWay, halfWay / fadeFrames * 1.01f);
  EXPECT_NEAR(SteepestFall(fade), halfWay / fadeFrames, 1e-7f);
}
