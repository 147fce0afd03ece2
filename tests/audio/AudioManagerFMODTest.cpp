/*
 * Tests AudioManagerFMOD, a sound and music manager, on a mixer that can run without hardware. One
 * fixture starts the manager on a FakeDevice from the device factory, to check the output format
 * it opens with and how it handles refusals. The other starts it on the no-sound output and pulls
 * samples through GetSystem()->Mix to hear what plays. Sounds come from WAV fixtures or the
 * build's audio folder, and the manager keeps one cache entry per name, holding the channel it
 * last played on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "audio/AudioManagerFMOD.h"
#include "audio/engine/WavFile.h"
#include "file/FileFunctions.h"
#include "platform/FileSystem.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"
#include "support/SynthFixture.h"

namespace {

using Samples = std::vector<int16_t>;

// A sound device that plays nothing: it has one driver and records the format it is started in;
// it can refuse formats.
class FakeDevice : public AudioOutput {
public:
  // What the fake device saw, owned by the fixture so it outlives each device the factory makes.
  struct Record {
    std::vector<OutputFormat> starts;
    // Results of the first Start calls, in order; kOk after them.
    std::vector<AudioResult> refusals;
  };

  explicit FakeDevice(Record& record) : m_record(record) {}

  int32_t GetDriverCount() override { return 1; }
  // Only driver 0 exists. It reports a 22050 Hz mono system format, which the manager adopts on
  // its first attempt.
  AudioResult GetDriverInfo(int32_t driver, AudioDriverInfo& info) override {
    if (driver != 0) {
      return AudioResult::kInvalidParam;
    }
    info.name = "fake";
    info.systemRate = 22050;
    info.speakerMode = SpeakerMode::kMono;
    return AudioResult::kOk;
  }
  // Each Start is recorded first. The nth start returns refusals[n-1] while refusals last and kOk
  // after them, so with one refusal the first start fails and the second succeeds.
  AudioResult Start(int32_t, const OutputFormat& format, MixSource&) override {
    m_record.starts.push_back(format);
    if (m_record.starts.size() <= m_record.refusals.size()) {
      return m_record.refusals[m_record.starts.size() - 1];
    }
    return AudioResult::kOk;
  }
  AudioResult Update() override { return AudioResult::kOk; }
  void Stop() override {}

private:
  Record& m_record;
};

// The manager on a fake device, not yet started.
class AudioManagerOnADevice : public ::testing::Test {
protected:
  void SetUp() override {
    GetApp();
    // The factory is set before StartUp, which these tests call themselves, and each device it
    // makes writes into the fixture's record.
    SetAudioDeviceFactory([this] { return std::make_unique<FakeDevice>(device); });
  }

  FakeDevice::Record device;
  AudioManagerFMOD audio;
};

// The manager started on the no-sound output, with WAV fixtures in the save folder (played
// without the base path) and the build's sounds beside the program (with it).
class AudioManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    GetApp();
    ASSERT_TRUE(audio.StartUp());
  }

  // Encodes the samples as a WAV at the given rate, 48000 by default, under the fixture folder;
  // the FixtureFile is held in m_files until the fixture ends.
  std::string WriteWav(const std::string& name, const Samples& samples, int32_t rate = 48000) {
    const std::string path = FixturePath(name);
    m_files.push_back(std::make_unique<FixtureFile>(
        path, EncodeWav(samples.data(), static_cast<uint32_t>(samples.size()), 1, rate)));
    return path;
  }

  ChannelHandle Play(const std::string& path, bool loop = false, bool isMusic = false) {
    // StartSound's last two flags stay false in every call made through Play.
    return audio.StartSound(path, loop, isMusic, false, false);
  }

  // The next frames of the mix, stereo.
  Samples Mix(uint32_t frames) {
    // Two samples per frame, left then right, so Peak side 0 reads the left channel and side 1 the
    // right.
    Samples out(frames * 2);
    audio.GetSystem()->Mix(out.data(), frames);
    return out;
  }

  // Largest absolute sample on one side, walking every second sample from the given offset.
  static int16_t Peak(const Samples& samples, int side) {
    int16_t peak = 0;
    for (size_t i = side; i < samples.size(); i += 2) {
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
    }
    return peak;
  }

  AudioManagerFMOD audio;

private:
  std::vector<std::unique_ptr<FixtureFile>> m_files;
};

}  // namespace

TEST(AudioManagerStartUp, WithoutADeviceItPlaysOnTheNoSoundOutput) {
  GetApp();
  // Without the fixture's factory, StartUp falls back to the no-sound output, which lists no
  // drivers; ShutDown drops the system and resets the memory count.
  AudioManagerFMOD audio;
  EXPECT_EQ(audio.GetSystem(), nullptr);
  ASSERT_TRUE(audio.StartUp());
  int32_t drivers = -1;
  audio.GetSystem()->GetDriverCount(drivers);
  EXPECT_EQ(drivers, 0);
  audio.TickAudio();
  audio.ShutDown();
  EXPECT_EQ(audio.GetSystem(), nullptr);
  EXPECT_EQ(audio.GetAudioMemoryBytes(), 0);
}

TEST_F(AudioManagerOnADevice, ADeviceIsOpenedAtItsOwnFormat) {
  // The manager opens at the driver's own 22050 Hz mono format, with 10 buffers of 1024 frames.
  ASSERT_TRUE(audio.StartUp());
  ASSERT_EQ(device.starts.size(), 1u);
  EXPECT_EQ(device.starts[0].sampleRate, 22050);
  EXPECT_EQ(device.starts[0].channels, 1);
  EXPECT_EQ(device.starts[0].bufferFrames, 1024u);
  EXPECT_EQ(device.starts[0].bufferCount, 10);
}

TEST_F(AudioManagerOnADevice, AFormatTheDeviceRefusesIsTriedAgainAt48000Stereo) {
  LogCapture log;
  // A buffer refusal is logged as an audio error, and StartUp tries once more at 48000 Hz stereo;
  // the second start succeeds because only one refusal is queued.
  device.refusals = {AudioResult::kOutputCreateBuffer};
  ASSERT_TRUE(audio.StartUp());
  ASSERT_EQ(device.starts.size(), 2u);
  EXPECT_EQ(device.starts[1].sampleRate, 48000);
  EXPECT_EQ(device.starts[1].channels, 2);
  EXPECT_TRUE(log.Contains("Audio error! (48)"));
}

TEST_F(AudioManagerOnADevice, AnEngineThatCannotStartLeavesEveryCallANoOp) {
  LogCapture log;
  // When both attempts are refused, StartUp fails and no system is kept.
  device.refusals = {AudioResult::kOutputCreateBuffer, AudioResult::kOutputCreateBuffer};
  EXPECT_FALSE(audio.StartUp());
  EXPECT_EQ(audio.GetSystem(), nullptr);
  EXPECT_TRUE(log.Contains("Audio error! (48)"));

  device.refusals = {AudioResult::kOutputInit};
  device.starts.clear();
  EXPECT_FALSE(audio.StartUp());
  EXPECT_EQ(device.starts.size(), 1u) << "only the buffer failure is retried";

  // With no system, every call below does nothing: starts give no channel, caching stores nothing
  // and the memory count stays 0, all without raising the app's error flag.
  const std::string click = "audio/click.wav";
  EXPECT_TRUE(audio.StartSound(click, true, true, true, false).IsNone());
  EXPECT_TRUE(audio.StartEffect(click).IsNone());
  EXPECT_TRUE(audio.StartEffectWithVolumePan(click, 50, 0).IsNone());
  audio.CacheSound(click, false, false, true, false);
  EXPECT_EQ(audio.FindCachedSound(click), nullptr);
  audio.TickAudio();
  audio.EnableMusic(false);
  audio.EnableMusic(true);
  audio.HaltMusic();
  audio.PauseMusicChannel();
  audio.ResumeMusicChannel();
  audio.SetMusicVolume(0.5f);
  audio.PurgeSoundCache(true, true, nullptr, 100, true);
  EXPECT_EQ(audio.GetAudioMemoryBytes(), 0);
  audio.ShutDown();
  EXPECT_FALSE(GetApp()->GetErrorFlag());
}

TEST_F(AudioManagerTest, CachedSoundsAreKeptOncePerName) {
  const std::string path = WriteWav("tone.wav", Samples(4800, 100));
  // Caching the same name twice adds no memory; playing it then uses the cached sound, and the
  // entry records the channel.
  audio.CacheSound(path, false, false, false, false);
  const int32_t bytes = audio.GetAudioMemoryBytes();
  audio.CacheSound(path, false, false, false, false);
  EXPECT_EQ(audio.GetAudioMemoryBytes(), bytes);
  const ChannelHandle channel = Play(path);
  EXPECT_FALSE(channel.IsNone());
  EXPECT_EQ(audio.GetAudioMemoryBytes(), bytes) << "played from the cache";
  EXPECT_EQ(audio.FindCachedSound(path)->lastChannel, channel);
}

TEST_F(AudioManagerTest, ASoundThatFailedToLoadIsTriedAgain) {
  LogCapture log;
  const std::string path = FixturePath("later.wav");
  // A missing file is logged and left out of the cache, and playing it logs a second failure. Once
  // the file exists, the next play loads it, so a failure is not remembered.
  audio.CacheSound(path, false, false, false, false);
  EXPECT_EQ(audio.FindCachedSound(path), nullptr);
  EXPECT_TRUE(log.Contains("Audio error! (1) File not found."));
  EXPECT_TRUE(log.Contains("Unable to load sound " + path));
  EXPECT_TRUE(Play(path).IsNone());
  EXPECT_TRUE(log.Contains("Unable to cache sound " + path));

  WriteWav("later.wav", Samples(100, 5));
  EXPECT_FALSE(Play(path).IsNone());
}

TEST_F(AudioManagerTest, MidiMusicPlaysThroughTheBankNamedUnderTheBasePath) {
  LogCapture log;
  MidiTrackWriter track;
  track.Note(0, 0, 69, 100, kSongTicksPerQuarter);
  const FixtureFile midi(FixturePath("song.mid"), Song(track));
  // The bank name is relative, and the manager loads it from under the app's base directory.
  audio.SetMidiSoundBank("audio/test_bank.dls");
  const ChannelHandle channel = Play(midi.Path(), true, true);
  ASSERT_FALSE(channel.IsNone());
  EXPECT_TRUE(log.Contains("Loading " + GetAppBaseDirectory() + "audio/test_bank.dls"));
  const AudioManagerFMOD::SoundCacheEntry* entry = audio.FindCachedSound(midi.Path());
  ASSERT_NE(entry, nullptr);
  // MIDI music is loaded as a looping, low-memory stream.
  EXPECT_EQ(entry->sound->GetMode(),
            static_cast<uint32_t>(kSoundLoopNormal | kSoundLowMemory | kSoundCreateStream));
  // The bank's tone: 441 Hz at key 69.
  EXPECT_NEAR(FrequencyOf(SideOf(Mix(4800), 0, 0, 4800), kSynthTestRate), 441, 1);
}

TEST_F(AudioManagerTest, MidiMusicWithoutItsBankIsLoggedAndNotCached) {
  MidiTrackWriter track;
  track.Note(0, 0, 69, 100, kSongTicksPerQuarter);
  const FixtureFile midi(FixturePath("song.mid"), Song(track));
  {
    LogCapture log;
    audio.SetMidiSoundBank("audio/absent.dls");
    // A missing bank makes the play fail and leaves no cache entry for the song.
    EXPECT_TRUE(Play(midi.Path(), true, true).IsNone());
    EXPECT_TRUE(log.Contains("MIDI sound bank " + GetAppBaseDirectory() + "audio/absent.dls not found"));
    EXPECT_TRUE(log.Contains("Audio error! (1) File not found."));
    EXPECT_EQ(audio.FindCachedSound(midi.Path()), nullptr);
  }
  // Without a bank named, the system's own: none on some systems.
  const std::string systemBank = GetSystemMidiSoundBankPath();
  if (systemBank.empty() || !FileExists(systemBank)) {
    LogCapture log;
    audio.SetMidiSoundBank("");
    EXPECT_TRUE(Play(midi.Path(), true, true).IsNone());
    EXPECT_TRUE(log.Contains("Loading "));
    EXPECT_TRUE(log.Contains(systemBank.empty() ? "no DLS bank is named" : systemBank + " not found"));
  }
}

TEST_F(AudioManagerTest, MusicRequestedWhileMusicIsOffStartsWhenItIsTurnedOn) {
  const std::string music = "audio/test_tone.wav";  // restarted under the base path
  audio.EnableMusic(false);
  // With music off, the request gives no channel but its name is kept. EnableMusic(true) then
  // starts it looping, as requested, and turning music off again stops the channel but keeps the
  // name.
  EXPECT_TRUE(audio.StartSound(music, true, true, true, false).IsNone());
  EXPECT_EQ(audio.GetMusicName(), music);
  EXPECT_TRUE(audio.GetMusicChannel().IsNone());

  audio.EnableMusic(true);
  const ChannelHandle channel = audio.GetMusicChannel();
  EXPECT_TRUE(audio.IsChannelPlaying(channel));
  Mix(48000);  // longer than the tone
  EXPECT_TRUE(audio.IsChannelPlaying(channel)) << "it loops, as requested";

  audio.EnableMusic(false);
  EXPECT_FALSE(audio.IsChannelPlaying(channel));
  EXPECT_EQ(audio.GetMusicName(), music);
}

TEST_F(AudioManagerTest, TheSameLoopingMusicKeepsPlayingAndOtherRequestsRestartIt) {
  const std::string music = WriteWav("theme.wav", Samples(48000, 100));
  const ChannelHandle first = Play(music, true, true);
  // 480 frames at 48000 Hz is 10 ms, and asking again for the same looping music returns the same
  // channel at that position.
  Mix(480);
  EXPECT_EQ(Play(music, true, true), first);
  EXPECT_EQ(audio.GetChannelPositionMs(first), 10u) << "not restarted";

  // A non-looping request for the same file starts a new channel from 0 and stops the old one.
  const ChannelHandle once = Play(music, false, true);
  EXPECT_NE(once, first);
  EXPECT_FALSE(audio.IsChannelPlaying(first));
  EXPECT_EQ(audio.GetChannelPositionMs(once), 0u);
  EXPECT_EQ(audio.GetMusicChannel(), once);
}

TEST_F(AudioManagerTest, LoopingMusicWhoseStreamAnEffectTookStartsAgainWhenRequested) {
  audio.SetStreamMusic(true);
  const std::string music = WriteWav("theme.wav", Samples(48000, 1000));
  const ChannelHandle first = Play(music, true, true);
  // Playing the music file as an effect takes over the single stream and stops the music channel.
  // After the effect has ended, a new music request starts a fresh channel instead of returning
  // the stopped one.
  const ChannelHandle effect = Play(music);  // the game plays its music file as an effect
  ASSERT_FALSE(effect.IsNone());
  EXPECT_FALSE(audio.IsChannelPlaying(first)) << "a stream plays on one channel at a time";
  Mix(48000);  // the effect ends

  const ChannelHandle again = Play(music, true, true);
  EXPECT_NE(again, first);
  EXPECT_TRUE(audio.IsChannelPlaying(again));
  EXPECT_EQ(audio.GetMusicChannel(), again);
  EXPECT_EQ(Peak(Mix(100), 0), 1000) << "heard again";
}

TEST_F(AudioManagerTest, MusicAtVolumeZeroIsSilentButStaysTheMusic) {
  const std::string music = WriteWav("quiet.wav", Samples(48000, 1000));
  // A volume of 0 or below still starts the music channel, silently. Setting 0.5 then halves the
  // 1000-valued samples to 500 on the same channel.
  for (float volume : {0.0f, -1.0f}) {
    audio.SetMusicVolume(volume);
    const ChannelHandle channel = Play(music, true, true);
    ASSERT_FALSE(channel.IsNone()) << volume;
    EXPECT_EQ(audio.GetMusicChannel(), channel);
    EXPECT_EQ(Peak(Mix(100), 0), 0) << volume;
    audio.SetMusicVolume(0.5f);
    EXPECT_EQ(Peak(Mix(100), 0), 500) << volume;
    // HaltMusic stops the channel, so the mix is silent again before the next volume is tried.
    audio.HaltMusic();
    EXPECT_FALSE(audio.IsChannelPlaying(channel)) << volume;
    EXPECT_EQ(Peak(Mix(100), 0), 0) << volume;
  }
}

TEST_F(AudioManagerTest, TheMusicPausesAndResumes) {
  const ChannelHandle channel = Play(WriteWav("theme.wav", Samples(48000, 1000)), true, true);
  // Pausing silences the mix, but the channel still counts as playing.
  audio.PauseMusicChannel();
  EXPECT_EQ(Peak(Mix(100), 0), 0);
  EXPECT_TRUE(audio.IsChannelPlaying(channel));
  audio.ResumeMusicChannel();
  EXPECT_EQ(Peak(Mix(100), 0), 1000);
}

TEST_F(AudioManagerTest, HaltingMusicDropsItsSoundUnlessMusicIsStreamed) {
  for (bool streamMusic : {true, false}) {
    // Streamed music stays cached after HaltMusic, while music loaded whole is dropped from the
    // cache; both keep the name and clear the music channel.
    audio.SetStreamMusic(streamMusic);
    const std::string music = WriteWav(streamMusic ? "streamed.wav" : "whole.wav", Samples(4800, 1));
    Play(music, true, true);
    ASSERT_NE(audio.FindCachedSound(music), nullptr);
    EXPECT_EQ(audio.FindCachedSound(music)->sound->IsStream(), streamMusic);
    audio.HaltMusic();
    EXPECT_EQ(audio.FindCachedSound(music) != nullptr, streamMusic);
    EXPECT_TRUE(audio.GetMusicChannel().IsNone());
    EXPECT_EQ(audio.GetMusicName(), music) << "kept for a restart";
  }
}

TEST_F(AudioManagerTest, PurgeKeepsLoopsPlayingSoundsAndTheMusicUnlessTold) {
  const std::string looped = WriteWav("looped.wav", Samples(100, 1));
  const std::string playing = WriteWav("playing.wav", Samples(48000, 1));
  const std::string music = WriteWav("music.wav", Samples(100, 1));
  const std::string ended = WriteWav("ended.wav", Samples(100, 1));
  const std::string idle = WriteWav("idle.wav", Samples(100, 1));
  // Five sounds in five states: cached as looped, still playing (48000 samples outlast the 200
  // mixed frames), playing as music, played and ended (100 samples), and cached but idle.
  audio.CacheSound(looped, true, false, false, false);
  const ChannelHandle stillPlaying = Play(playing);
  const ChannelHandle musicChannel = Play(music, true, true);
  Play(ended);
  audio.CacheSound(idle, false, false, false, false);
  Mix(200);

  // With its boolean arguments false, the purge drops only the ended and idle sounds.
  audio.PurgeSoundCache(false, false, nullptr, 100, false);
  for (const std::string& kept : {looped, playing, music}) {
    EXPECT_NE(audio.FindCachedSound(kept), nullptr) << kept;
  }
  for (const std::string& gone : {ended, idle}) {
    EXPECT_EQ(audio.FindCachedSound(gone), nullptr) << gone;
  }
  EXPECT_TRUE(audio.IsChannelPlaying(stillPlaying));
  EXPECT_TRUE(audio.IsChannelPlaying(musicChannel));

  // With them true, the looped, playing and music sounds go too, which stops the playing channel
  // and clears the music channel.
  audio.PurgeSoundCache(true, true, nullptr, 100, true);
  for (const std::string& name : {looped, playing, music}) {
    EXPECT_EQ(audio.FindCachedSound(name), nullptr) << name;
  }
  EXPECT_FALSE(audio.IsChannelPlaying(stillPlaying));
  EXPECT_TRUE(audio.GetMusicChannel().IsNone());
}

TEST_F(AudioManagerTest, TheForcedExtensionNamesTheFilePlayedAndCached) {
  // The cache key stays the name asked for, while the file loaded, stored in fileName, has the
  // forced extension.
  audio.SetForcedExtension("ogg");
  const ChannelHandle channel = audio.StartEffect("audio/test_tone.wav");
  EXPECT_TRUE(audio.IsChannelPlaying(channel));
  const AudioManagerFMOD::SoundCacheEntry* entry = audio.FindCachedSound("audio/test_tone.wav");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->fileName, "audio/test_tone.ogg");
}

TEST_F(AudioManagerTest, EffectsPlayAtTheEffectVolumeOrWithTheirOwnVolumeAndPan) {
  // At full effect volume, the left peak of click.wav from the build's audio folder exceeds 10000
  // and is the reference for the cases below.
  audio.StartEffect("audio/click.wav");
  const int16_t peak = Peak(Mix(4800), 0);
  ASSERT_GT(peak, 10000);

  // Volume 50 with pan -100 gives about half the peak, all of it on the left.
  audio.StartEffectWithVolumePan("audio/click.wav", 50, -100);
  const Samples halfLeft = Mix(4800);
  EXPECT_NEAR(Peak(halfLeft, 0), peak / 2, 1);
  EXPECT_EQ(Peak(halfLeft, 1), 0);

  // An effect volume of 0.25 scales a plain effect to a quarter, checked on the right side.
  audio.SetEffectVolume(0.25f);
  audio.StartEffect("audio/click.wav");
  EXPECT_NEAR(Peak(Mix(4800), 1), peak / 4, 1);

  // At effect volume 0 no channel is started, and the cache entry's last channel is set to none.
  audio.SetEffectVolume(0);
  EXPECT_TRUE(audio.StartEffect("audio/click.wav").IsNone());
  EXPECT_EQ(Peak(Mix(4800), 0), 0);
  EXPECT_TRUE(audio.FindCachedSound("audio/click.wav")->lastChannel.IsNone());
}

TEST_F(AudioManagerTest, CallsOnAnEndedChannelAreLoggedWhileAskingWhetherItPlaysIsQuiet) {
  const ChannelHandle channel = Play(WriteWav("short.wav", Samples(10, 1)));
  // Ten samples end within 20 mixed frames. Asking whether the channel plays logs nothing, but
  // setting its volume logs an error for the ended channel.
  Mix(20);
  LogCapture log;
  EXPECT_FALSE(audio.IsChannelPlaying(channel));
  EXPECT_TRUE(log.Lines().empty());
  audio.SetChannelVolume(channel, 1);
  EXPECT_TRUE(log.Contains("Audio error! (4)"));
}

TEST_F(AudioManagerTest, SoundOffPlaysNothing) {
  // With sound off, each start call returns no channel, music included.
  audio.EnableSound(false);
  EXPECT_TRUE(audio.StartEffect("audio/click.wav").IsNone());
  EXPECT_TRUE(audio.StartSound("audio/click.wav", true, true, true, false).IsNone());
  EXPECT_TRUE(audio.StartEffectWithVolumePan("audio/click.wav", 100, 0).IsNone());
}
