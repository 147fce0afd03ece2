/*
 * Tests LoopingSound by reading the calls that FakeAudioManager records as strings. Each test
 * drives the sound through Configure, SetMuted, SetVolume and SetState, then compares only the
 * calls recorded since its last look. The fake numbers channels in the order it starts them, so
 * the expected strings name channels 1 and 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/LoopingSound.h"
#include "support/FakeAudioManager.h"

namespace {

using Calls = std::vector<std::string>;

// A looping sound over the recording audio manager; Calls() gives the calls since the last look.
class LoopingSoundTest : public ::testing::Test {
protected:
  // Copies the recorded calls from m_seen to the end, then moves m_seen to the end. Each call
  // therefore returns only what came after the previous one. A call whose result is dropped, as in
  // the setup steps, just skips past those calls.
  Calls NewCalls() {
    Calls calls(audio.Calls().begin() + static_cast<std::ptrdiff_t>(m_seen), audio.Calls().end());
    m_seen = audio.Calls().size();
    return calls;
  }

  FakeAudioManager audio;
  LoopingSound sound;

private:
  // Count of recorded calls already returned; starting at 0 makes the first NewCalls return
  // everything.
  size_t m_seen = 0;
};

}  // namespace

TEST_F(LoopingSoundTest, ConfigureCachesTheOneShotsAndStartsTheLoop) {
  sound.Configure("wind", "gust.wav", "", "wind.wav", true);
  EXPECT_EQ(NewCalls(),
            (Calls{"CacheSound gust.wav base", "StartSound wind.wav loop base", "SetChannelVolume 1 1"}));
  EXPECT_EQ(sound.GetLoopChannel().generation, 1u);
  EXPECT_EQ(sound.GetFirstName(), "wind");
  EXPECT_EQ(sound.GetFirstDurationMs(), 1400);
  EXPECT_EQ(sound.GetSecondDurationMs(), 4300);

  // Reconfiguring stops the loop on channel 1 before anything else is started, and it resets the
  // state to 0.
  sound.Configure("rain", "drop.wav", "thunder.wav", "", false);
  EXPECT_EQ(NewCalls(), (Calls{"CacheSound drop.wav", "CacheSound thunder.wav", "StopChannel 1"}))
      << "the earlier loop stops; an empty loop name starts none";
  EXPECT_TRUE(sound.GetLoopChannel().IsNone());
  EXPECT_EQ(sound.GetState(), 0);
}

TEST_F(LoopingSoundTest, MutingStopsOnceAndConfiguringWhileMutedStartsNothing) {
  sound.Configure("", "", "", "wind.wav", false);
  sound.SetSecondChannel(audio.StartSound("gust.wav", false, false, false, false));
  sound.SetFlag(true);
  NewCalls();
  sound.SetMuted(true);
  // The second SetMuted(true) records nothing: the expected list has exactly one stop per channel.
  sound.SetMuted(true);
  EXPECT_EQ(NewCalls(), (Calls{"StopChannel 1", "StopChannel 2"}));
  EXPECT_FALSE(sound.GetFlag());

  sound.Configure("", "", "", "rain.wav", false);
  EXPECT_EQ(NewCalls(), Calls{});
  EXPECT_TRUE(sound.GetLoopChannel().IsNone());
}

TEST_F(LoopingSoundTest, VolumeWhileMutedIsKeptForTheRestartedLoop) {
  sound.Configure("", "", "", "wind.wav", false);
  sound.SetMuted(true);
  sound.SetState(1);
  NewCalls();
  sound.SetVolume(0.5f);
  EXPECT_EQ(NewCalls(), Calls{});
  sound.SetMuted(false);
  // The loop that muting stopped on channel 1 restarts on the fake's next channel, 2, at the 0.5
  // volume set while muted.
  EXPECT_EQ(NewCalls(), (Calls{"StartSound wind.wav loop", "SetChannelVolume 2 0.5"}));
  EXPECT_EQ(sound.GetState(), 0);
}

TEST_F(LoopingSoundTest, VolumeReachesTheLoopOnlyInStatesZeroAndTwo) {
  sound.Configure("", "", "", "wind.wav", false);
  NewCalls();
  const struct {
    int32_t state;
    float volume;
    Calls calls;
  } cases[] = {
      {0, 0.5f, {"SetChannelVolume 1 0.5"}},
      {1, 0.25f, {}},
      {2, 0.75f, {"SetChannelVolume 1 0.75"}},
      {2, 0.75f, {}},  // unchanged
  };
  // The last case repeats state 2 at 0.75, and no call is expected when the volume does not
  // change.
  for (const auto& test : cases) {
    sound.SetState(test.state);
    sound.SetVolume(test.volume);
    EXPECT_EQ(NewCalls(), test.calls) << "state " << test.state;
    EXPECT_EQ(sound.GetVolume(), test.volume);
  }
}

TEST_F(LoopingSoundTest, TheDestructorStopsTheChannels) {
  {
    LoopingSound local;
    local.Configure("", "", "", "wind.wav", false);
  }
  // Leaving the block destroys the local sound, and its stop of the loop channel is the last
  // recorded call.
  EXPECT_EQ(audio.Calls().back(), "StopChannel 1");
}
