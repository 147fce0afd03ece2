#include "audio/engine/MidiSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "support/SynthFixture.h"

namespace {

using Samples = std::vector<int16_t>;

constexpr uint32_t kQuarter = kSongTicksPerQuarter;  // half a second at the default tempo
constexpr uint32_t kHalfSecond = kSynthTestRate / 2;

// The left side of the song's frames from first, count long.
Samples Left(const Samples& stereo, size_t first, size_t count) { return SideOf(stereo, 0, first, count); }

// The pitch heard in the first half second of the song through the bank.
double PitchOf(const MidiTrackWriter& track, const DlsBankToWrite& bank) {
  return FrequencyOf(Left(RenderSong(Song(track), bank, kHalfSecond), 0, kHalfSecond), kSynthTestRate);
}

// Adds a wave of a sine tone at 44100 Hz with period samples per cycle; its index.
uint32_t AddTone(DlsBankToWrite& bank, uint32_t period) {
  bank.waves.push_back(DlsWaveToWrite{SineWave(4400, period, 16000), 44100, 16});
  return static_cast<uint32_t>(bank.waves.size() - 1);
}

// The largest step of the left side of the stereo mix, from the level before it on.
float SteepestLeftStep(float before, const std::vector<float>& mix) {
  float steepest = std::fabs(mix[0] - before);
  for (size_t i = 2; i < mix.size(); i += 2) {
    steepest = std::max(steepest, std::fabs(mix[i] - mix[i - 2]));
  }
  return steepest;
}

// A note of a second at the tick on the channel, after the controller settings.
MidiTrackWriter OneNote(uint8_t channel, uint8_t key, uint8_t velocity = 100,
                        std::vector<std::pair<uint8_t, uint8_t>> controllers = {}) {
  MidiTrackWriter track;
  for (const auto& controller : controllers) {
    track.Controller(0, channel, controller.first, controller.second);
  }
  track.Note(0, channel, key, velocity, 2 * kQuarter);
  return track;
}

}  // namespace

TEST(MidiSynth, ANoteSoundsAtThePitchOfItsKeyAgainstTheUnityNote) {
  struct Case {
    uint16_t unityNote;
    int16_t fineTune;
    uint8_t key;
    double hertz;
  };
  const Case cases[] = {
      {69, 0, 69, 441},   {69, 0, 81, 882},      {60, 0, 72, 882},
      {69, 0, 57, 220.5}, {69, 100, 69, 467.22}, {69, -1200, 93, 882},
  };
  for (const Case& test : cases) {
    DlsBankToWrite bank = ToneBank();
    bank.instruments[0].regions[0].unityNote = test.unityNote;
    bank.instruments[0].regions[0].fineTuneCents = test.fineTune;
    EXPECT_NEAR(PitchOf(OneNote(0, test.key), bank), test.hertz, 0.5)
        << "key " << int(test.key) << " unity " << test.unityNote << " fine tune " << test.fineTune;
  }
}

TEST(MidiSynth, TheKeyToPitchScaleSetsTheCentsPerKey) {
  struct Case {
    bool stated;
    double scaleCents;  // over the 128 keys
    uint8_t key;
    double hertz;
  };
  const auto keyAway = [](int keys, double centsPerKey) {
    return 441 * std::pow(2.0, keys * centsPerKey / 1200);
  };
  const Case cases[] = {
      {false, 0, 60, keyAway(-9, 100)},
      {true, 12800, 60, keyAway(-9, 100)},
      {true, 12800, 67, keyAway(-2, 100)},
      {true, 12800, 81, 882},
      {true, 6400, 81, keyAway(12, 50)},
      {true, 6400, 57, keyAway(-12, 50)},
      {true, 0, 60, 441},
      {true, 0, 93, 441},
      {true, -12800, 57, 882},
  };
  for (const Case& test : cases) {
    std::vector<DlsConnectionToWrite> connections;
    if (test.stated) {
      connections.push_back(DlsConnectionToWrite{dls::kSrcKeyNumber, dls::kSrcNone, dls::kDstPitch, 0,
                                                 static_cast<int32_t>(test.scaleCents * dls::kScaleOne)});
    }
    EXPECT_NEAR(PitchOf(OneNote(0, test.key), ToneBank(connections)), test.hertz, 0.5)
        << (test.stated ? "scale " + std::to_string(test.scaleCents) : "no scale") << " key "
        << int(test.key);
  }
}

TEST(MidiSynth, PitchBendReachesAsFarAsItsRangeSays) {
  struct Case {
    uint16_t bend;
    int bendRange;  // semitones through registered parameter 0; -1 leaves the default
    double hertz;
  };
  const Case cases[] = {
      {8192, -1, 441},
      {16383, -1, 441 * std::pow(2.0, 2.0 / 12 * 8191 / 8192)},
      {0, -1, 441 * std::pow(2.0, -2.0 / 12)},
      {16383, 12, 441 * std::pow(2.0, 8191.0 / 8192)},
      {0, 12, 220.5},
  };
  for (const Case& test : cases) {
    MidiTrackWriter track;
    if (test.bendRange >= 0) {
      track.Controller(0, 0, 101, 0)
          .Controller(0, 0, 100, 0)
          .Controller(0, 0, 6, static_cast<uint8_t>(test.bendRange));
    }
    track.PitchBend(0, 0, test.bend).Note(0, 0, 69, 100, 2 * kQuarter);
    EXPECT_NEAR(PitchOf(track, ToneBank()), test.hertz, 0.5)
        << "bend " << test.bend << " range " << test.bendRange;
  }
}

TEST(MidiSynth, VelocityVolumeAndExpressionMakeNotesLouder) {
  struct Case {
    uint8_t velocity;
    uint8_t volume;
    uint8_t expression;
  };
  const Case cases[] = {{127, 127, 127}, {64, 127, 127}, {127, 64, 127}, {127, 127, 32}, {100, 100, 127}};
  const double loudest =
      RmsOf(Left(RenderSong(Song(OneNote(0, 69, 127, {{7, 127}})), ToneBank(), 4800), 0, 4800));
  ASSERT_GT(loudest, 1000);
  for (const Case& test : cases) {
    const MidiTrackWriter track = OneNote(0, 69, test.velocity, {{7, test.volume}, {11, test.expression}});
    const double rms = RmsOf(Left(RenderSong(Song(track), ToneBank(), 4800), 0, 4800));
    // Each follows the square of its share, as General MIDI has it.
    const double expected = std::pow(test.velocity / 127.0, 2) * std::pow(test.volume / 127.0, 2) *
                            std::pow(test.expression / 127.0, 2);
    EXPECT_NEAR(rms / loudest, expected, 0.01)
        << int(test.velocity) << " " << int(test.volume) << " " << int(test.expression);
  }
}

TEST(MidiSynth, PanPlacesTheNoteBetweenTheSides) {
  struct Case {
    uint8_t pan;
    double left;
    double right;
  };
  const Case cases[] = {{0, 1, 0}, {64, std::sqrt(0.5), std::sqrt(0.5)}, {127, 0, 1}, {32, 0.92, 0.38}};
  for (const Case& test : cases) {
    const Samples stereo =
        RenderSong(Song(OneNote(0, 69, 127, {{7, 127}, {10, test.pan}})), ToneBank(), 4800);
    // Full scale on one side: the 16000 of the wave at the synthesizer's gain.
    const double full = 16000 * SynthVoice::kMasterGain;
    EXPECT_NEAR(PeakOf(SideOf(stereo, 0, 0, 4800)) / full, test.left, 0.01) << "pan " << int(test.pan);
    EXPECT_NEAR(PeakOf(SideOf(stereo, 1, 0, 4800)) / full, test.right, 0.01) << "pan " << int(test.pan);
  }
  // The region's own pan adds to the channel's.
  const DlsBankToWrite leftBank = ToneBank({DlsPanConnection(-1)});
  const Samples stereo = RenderSong(Song(OneNote(0, 69, 127)), leftBank, 4800);
  EXPECT_EQ(PeakOf(SideOf(stereo, 1, 0, 4800)), 0);
}

TEST(MidiSynth, ANoteDecaysAfterItsNoteOffOverTheReleaseTime) {
  // A steady wave, so that each frame shows the envelope.
  DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, 0.1));
  bank.waves[0].samples.assign(4400, 16000);
  MidiTrackWriter track;
  track.Note(0, 0, 69, 127, kQuarter).End(2 * kQuarter);  // off at half a second
  const Samples left = Left(RenderSong(Song(track), bank, kSynthTestRate), 0, kSynthTestRate);
  const double held = left[kHalfSecond - 1];
  ASSERT_GT(held, 3000);
  EXPECT_NEAR(left[kHalfSecond], held, 1) << "the release begins at full level";
  // 96 dB over the release time: -24 dB a quarter of the way, -48 dB half way, silence at its end.
  EXPECT_NEAR(20 * std::log10(left[kHalfSecond + 1200] / held), -24, 0.2);
  EXPECT_NEAR(20 * std::log10(left[kHalfSecond + 2400] / held), -48, 1);
  EXPECT_EQ(PeakOf(Samples(left.begin() + kHalfSecond + 4800, left.end())), 0) << "silent after the release";
}

TEST(MidiSynth, TheSustainPedalHoldsNotesUntilItIsLifted) {
  const DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, 0.01));
  MidiTrackWriter track;
  track.Controller(0, 0, 64, 127)
      .Note(0, 0, 69, 127, kQuarter / 2)
      .Controller(kQuarter, 0, 64, 0)
      .End(2 * kQuarter);
  const Samples stereo = RenderSong(Song(track), bank, kSynthTestRate);
  EXPECT_GT(PeakOf(Left(stereo, kHalfSecond - 480, 480)), 3000) << "held after its note off";
  EXPECT_EQ(PeakOf(Left(stereo, kHalfSecond + 960, 4800)), 0) << "released with the pedal";
}

TEST(MidiSynth, TheModulationWheelAddsVibrato) {
  for (const uint8_t wheel : {uint8_t{0}, uint8_t{127}}) {
    const Samples stereo = RenderSong(Song(OneNote(0, 69, 100, {{1, wheel}})), ToneBank(), kSynthTestRate);
    // The pitch of each tenth of a second: the default 50 cents at 5 Hz sweep it.
    std::vector<double> pitches;
    for (uint32_t i = 0; i < 10; ++i) {
      pitches.push_back(FrequencyOf(Left(stereo, i * 4800 / 2, 2400), kSynthTestRate));
    }
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    if (wheel == 0) {
      EXPECT_NEAR(*high - *low, 0, 0.5) << "steady without the wheel";
    } else {
      EXPECT_GT(*high - *low, 15) << "swept by the wheel";
    }
  }
}

TEST(MidiSynth, ChannelTenPlaysTheDrumKit) {
  DlsBankToWrite bank = ToneBank();
  DlsInstrumentToWrite kit;
  kit.drums = true;
  DlsRegionToWrite drum = LoopedRegion(AddTone(bank, 50), 4400, 36);  // 882 Hz at key 36
  drum.keyLow = drum.keyHigh = 36;
  kit.regions.push_back(drum);
  bank.instruments.push_back(kit);
  struct Case {
    uint8_t channel;
    uint8_t program;
    double hertz;
  };
  // Channel 10 plays kit 0 for any program the bank lacks; the others play the melodic program.
  const Case cases[] = {{9, 0, 882}, {9, 5, 882}, {0, 0, 441 * std::pow(2.0, (36 - 69) / 12.0)}};
  for (const Case& test : cases) {
    MidiTrackWriter track;
    track.Program(0, test.channel, test.program).Note(0, test.channel, 36, 100, 2 * kQuarter);
    EXPECT_NEAR(PitchOf(track, bank), test.hertz, 0.5)
        << "channel " << int(test.channel) + 1 << " program " << int(test.program);
  }
}

TEST(MidiSynth, ProgramsComeFromTheSelectedBankOrFallBackToBankZero) {
  DlsBankToWrite bank = ToneBank();
  DlsInstrumentToWrite variation;
  variation.bankMsb = 8;
  variation.program = 1;
  variation.regions.push_back(LoopedRegion(AddTone(bank, 50), 4400, 69));  // 882 Hz
  DlsInstrumentToWrite plain;
  plain.program = 1;
  plain.regions.push_back(LoopedRegion(AddTone(bank, 25), 4400, 69));  // 1764 Hz
  bank.instruments.push_back(variation);
  bank.instruments.push_back(plain);
  struct Case {
    uint8_t bankMsb;
    uint8_t program;
    double hertz;
  };
  const Case cases[] = {{8, 1, 882}, {9, 1, 1764}, {0, 1, 1764}, {0, 0, 441}, {0, 2, 0}};
  for (const Case& test : cases) {
    MidiTrackWriter track;
    track.Controller(0, 0, 0, test.bankMsb).Program(0, 0, test.program).Note(0, 0, 69, 100, 2 * kQuarter);
    EXPECT_NEAR(PitchOf(track, bank), test.hertz, 0.5)
        << "bank " << int(test.bankMsb) << " program " << int(test.program);
  }
}

TEST(MidiSynth, ChannelMessagesEndNotesAndResetControllers) {
  MidiSynth synth(ReadBank(ToneBank(DlsEnvelopeConnections(0, 0, 1, 1))), kSynthTestRate);
  std::vector<float> mix(2 * 480);
  auto sounding = [&synth]() {
    std::set<std::pair<int, bool>> keys;
    for (const MidiSynth::VoiceState& voice : synth.GetSoundingVoices()) {
      keys.insert({voice.key, voice.released});
    }
    return keys;
  };
  synth.HandleMessage(0x90, 60, 100);
  synth.HandleMessage(0x91, 61, 100);
  synth.HandleMessage(0x90, 60, 100);  // struck again: the first one is released
  synth.Render(mix.data(), 480);
  EXPECT_EQ(sounding(), (std::set<std::pair<int, bool>>{{60, true}, {60, false}, {61, false}}));
  synth.HandleMessage(0xB0, 123, 0);  // all notes off, channel 1 only
  EXPECT_EQ(sounding(), (std::set<std::pair<int, bool>>{{60, true}, {61, false}}));
  synth.HandleMessage(0xB1, 120, 0);  // all sound off: silent at once
  EXPECT_EQ(sounding(), (std::set<std::pair<int, bool>>{{60, true}}));
  synth.HandleMessage(0xB1, 64, 127);
  synth.HandleMessage(0x91, 62, 100);
  synth.HandleMessage(0x81, 62, 0);
  EXPECT_EQ(sounding(), (std::set<std::pair<int, bool>>{{60, true}, {62, false}})) << "held by the pedal";
  synth.HandleMessage(0xB1, 121, 0);  // reset all controllers lifts the pedal
  EXPECT_EQ(sounding(), (std::set<std::pair<int, bool>>{{60, true}, {62, true}}));
  synth.Reset();
  EXPECT_TRUE(sounding().empty());
}

TEST(MidiSynth, BeyondItsVoiceLimitReleasedVoicesGoFirstThenTheQuietest) {
  MidiSynth synth(ReadBank(ToneBank(DlsEnvelopeConnections(0, 0, 1, 5))), kSynthTestRate);
  std::vector<float> mix(2 * 480);
  // A full synthesizer: every voice a key of its own, each louder than the one before.
  for (int key = 0; key < MidiSynth::kVoiceLimit; ++key) {
    synth.HandleMessage(0x90, static_cast<uint8_t>(key), static_cast<uint8_t>(key + 60));
  }
  synth.HandleMessage(0x80, 50, 0);
  synth.HandleMessage(0x80, 40, 0);
  synth.Render(mix.data(), 480);
  auto keys = [&synth]() {
    std::set<int> sounding;
    for (const MidiSynth::VoiceState& voice : synth.GetSoundingVoices()) {
      sounding.insert(voice.key);
    }
    return sounding;
  };
  ASSERT_EQ(keys().size(), static_cast<size_t>(MidiSynth::kVoiceLimit));
  synth.HandleMessage(0x90, 100, 100);
  EXPECT_EQ(keys().count(40), 0u) << "the quieter released voice goes first";
  EXPECT_EQ(keys().count(50), 1u);
  synth.HandleMessage(0x90, 101, 100);
  EXPECT_EQ(keys().count(50), 0u) << "then the other released one";
  EXPECT_EQ(keys().count(0), 1u);
  synth.HandleMessage(0x90, 102, 100);
  EXPECT_EQ(keys().count(0), 0u) << "then the quietest held one";
  EXPECT_EQ(keys().count(1), 1u);
  EXPECT_EQ(keys().count(102), 1u);
  EXPECT_EQ(synth.GetSoundingVoices().size(), static_cast<size_t>(MidiSynth::kVoiceLimit));
}

TEST(MidiSynth, WavesThatDoNotLoopEndTheirNotes) {
  DlsBankToWrite bank = ToneBank();
  bank.instruments[0].regions[0].loops = false;  // 4400 samples at 44100 Hz: a tenth of a second
  MidiSynth synth(ReadBank(bank), kSynthTestRate);
  std::vector<float> mix(2 * 4800);
  synth.HandleMessage(0x90, 69, 100);
  synth.Render(mix.data(), 4780);
  EXPECT_EQ(synth.GetSoundingVoices().size(), 1u);
  synth.Render(mix.data(), 20);
  EXPECT_TRUE(synth.GetSoundingVoices().empty());

  // A loop that ends on release lets the wave play out after the note off.
  bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, 10));
  bank.instruments[0].regions[0].loopType = dls::kLoopRelease;
  bank.instruments[0].regions[0].loopLength = 200;
  MidiSynth released(ReadBank(bank), kSynthTestRate);
  released.HandleMessage(0x90, 69, 100);
  released.Render(mix.data(), 4800);
  EXPECT_EQ(released.GetSoundingVoices().size(), 1u) << "looping while held";
  released.HandleMessage(0x80, 69, 0);
  released.Render(mix.data(), 4800);
  EXPECT_TRUE(released.GetSoundingVoices().empty());
}

TEST(MidiSynth, AVoiceThatStopsAtOnceFadesOutWithoutAClick) {
  // A steady wave, so that each frame shows the voices' gains; onsets rise over 20 ms.
  DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0.02, 0, 1, 0));
  bank.waves[0].samples.assign(4400, 16000);
  struct Case {
    const char* stop;
    int notes;
    std::vector<uint8_t> message;
    float levelAfter;  // of the level before
  };
  const Case cases[] = {
      {"a note off without a release", 1, {0x80, 0, 0}, 0},
      {"all sound off", 1, {0xB0, 120, 0}, 0},
      {"the oldest voice taken for a new note", MidiSynth::kVoiceLimit, {0x90, 100, 127}, 1},
  };
  for (const Case& test : cases) {
    MidiSynth synth(ReadBank(bank), kSynthTestRate);
    synth.HandleMessage(0xB0, 7, 32);  // each voice at about 360, so that all of them fit
    for (int key = 0; key < test.notes; ++key) {
      synth.HandleMessage(0x90, static_cast<uint8_t>(key), 127);
    }
    std::vector<float> mix(2 * 4800);
    synth.Render(mix.data(), 4800);
    const float before = mix[2 * 4799];
    ASSERT_GT(before, 300) << test.stop;
    synth.HandleMessage(test.message[0], test.message[1], test.message[2]);
    std::fill(mix.begin(), mix.end(), 0.0f);
    synth.Render(mix.data(), 4800);
    // The voice's 360 over the 240 frames of a 5 ms fade.
    EXPECT_LT(SteepestLeftStep(before, mix), 2.5f) << test.stop;
    EXPECT_NEAR(mix[2 * 4799], before * test.levelAfter, 0.5f) << test.stop;
  }
}

TEST(MidiSynth, NotesLetGoAtTheEndOfAPassDieAwayDeafToTheirChannelAndFadeWhenTold) {
  // A steady wave with a ten-second release, so that each frame shows the voices' gains.
  DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, 10));
  bank.waves[0].samples.assign(4400, 16000);
  MidiSynth synth(ReadBank(bank), kSynthTestRate);
  synth.HandleMessage(0xB0, 10, 0);  // hard left
  synth.HandleMessage(0xB0, 7, 27);  // at about 360
  synth.HandleMessage(0x90, 69, 127);
  std::vector<float> mix(2 * 5280);
  synth.Render(mix.data(), 480);
  const float held = mix[2 * 479];
  ASSERT_GT(held, 300);

  synth.ReleaseAllNotes(4800);
  // The next pass: its channel settings and a note of its own reach only that note.
  synth.ResetChannels();
  for (const std::vector<uint8_t>& message : std::vector<std::vector<uint8_t>>{
           {0xB0, 120, 0}, {0xB0, 7, 127}, {0xB0, 10, 127}, {0xE0, 0, 127}, {0x90, 69, 127}}) {
    synth.HandleMessage(message[0], message[1], message[2]);
  }
  std::fill(mix.begin(), mix.end(), 0.0f);
  synth.Render(mix.data(), 5280);
  EXPECT_LT(SteepestLeftStep(held, mix), 2.5f) << "the old note falls on its own side, at its own volume";
  EXPECT_NEAR(mix[2 * 4799], held * std::pow(10.0f, -96.0f * 0.1f / 10 / 20), 1) << "by its release";
  EXPECT_EQ(mix[2 * 5040], 0.0f) << "then fades out over 5 ms";
  EXPECT_NEAR(mix[2 * 5279 + 1], 8000, 1) << "the new note alone on the right, at full volume";
  std::multiset<bool> released;
  for (const MidiSynth::VoiceState& voice : synth.GetSoundingVoices()) {
    released.insert(voice.released);
  }
  EXPECT_EQ(released, (std::multiset<bool>{false})) << "the old note's voice is free again";
}
