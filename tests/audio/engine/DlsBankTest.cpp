/*
 * Checks that DlsBank::Read turns bytes made by EncodeDlsBank into instruments, regions, waves and
 * articulations, and that it refuses damaged banks. Small helpers build what is written: Wire
 * makes a connection, Units scales a natural value to the file's fixed-point form, and
 * TwoInstrumentBank and Changed give whole banks. Find, PutU32 and Damaged overwrite fields in the
 * encoded bytes to damage them. Reading tests run once with level2 off and once with it on, and
 * expect the same result both times. Refusal tests expect a null bank, a given AudioResult and a
 * log line that begins "DLS bank refused: ".
 */
#include "audio/engine/DlsBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/SynthFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a connection block entry: the scale applies the source, gated by the control, to the
// destination, and the transform defaults to 0.
DlsConnectionToWrite Wire(uint16_t source, uint16_t control, uint16_t destination, int32_t scale,
                          uint16_t transform = 0) {
  return DlsConnectionToWrite{source, control, destination, transform, scale};
}

// Scales a natural value to the file's fixed-point form, rounding to the nearest unit; Units(-60)
// is -60 * dls::kScaleOne.
int32_t Units(double value) { return static_cast<int32_t>(std::lround(value * dls::kScaleOne)); }

// A bank of two instruments: a melodic one in bank 1/2 whose two regions split the keyboard
// and the velocities (the upper one plays an 8-bit wave from the second pool entry), and a drum
// kit.
DlsBankToWrite TwoInstrumentBank() {
  DlsBankToWrite bank;
  // Wave 0 is the 16-bit tone that both the low region and the drum region play.
  bank.waves.push_back(DlsWaveToWrite{SineWave(200, 100, 1000), 22050, 16});
  // Each value is a multiple of 256 inside the 8-bit range (-32768 is -128 * 256, 32512 is 127 *
  // 256), so the read-back test can expect these exact values after widening.
  bank.waves.push_back(DlsWaveToWrite{{-32768, -256, 0, 256, 32512}, 8000, 8});
  DlsInstrumentToWrite melodic;
  melodic.bankMsb = 1;
  melodic.bankLsb = 2;
  melodic.program = 5;
  DlsRegionToWrite low;
  // keyLow and the velocity bounds keep their defaults; the read test expects keys 0 to 59 and
  // velocityHigh 127.
  low.keyHigh = 59;
  low.unityNote = 57;
  low.fineTuneCents = -12;
  // -60 tenths of a decibel is -6 dB, which the read test expects as a linear gain of about 0.501
  // (10^(-6/20)).
  low.gain = Units(-60);  // -6 dB
  low.loops = true;
  low.loopStart = 100;
  low.loopLength = 100;
  DlsRegionToWrite high;
  high.keyLow = 60;
  high.velocityLow = 64;
  // Index 1 is the second pool entry, the 8-bit wave.
  high.wave = 1;
  high.unityNote = 72;
  melodic.regions = {low, high};
  DlsInstrumentToWrite kit;
  kit.drums = true;
  DlsRegionToWrite drum;
  // The kit keeps the default bank and program, so the read test finds it as drums at 0/0/0.
  drum.keyLow = drum.keyHigh = 36;
  drum.unityNote = 36;
  kit.regions = {drum};
  bank.instruments = {melodic, kit};
  return bank;
}

// The first four bytes that spell the id, so that a test can damage what follows.
size_t Find(const Bytes& bytes, const char* id) {
  // Stops four bytes short of the end so that memcmp never reads past the buffer.
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    if (std::memcmp(&bytes[i], id, 4) == 0) {
      return i;
    }
  }
  // The failure is recorded without stopping the test, and the returned 0 makes the caller's edit
  // land near the file's start.
  ADD_FAILURE() << "no " << id;
  return 0;
}

// Overwrites the four bytes at the offset with the value's in-memory bytes; the offset plus four
// must lie inside the buffer.
void PutU32(Bytes& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// The bank's bytes with a change made to them.
Bytes Damaged(const DlsBankToWrite& written, const std::function<void(Bytes&)>& damage) {
  // Encodes the intact bank first, so the damage works on real chunk offsets.
  Bytes bytes = EncodeDlsBank(written);
  damage(bytes);
  return bytes;
}

DlsBankToWrite Changed(const std::function<void(DlsBankToWrite&)>& change) {
  // Starts from the fixture's tone bank, so each change is the only thing that differs from a good
  // bank.
  DlsBankToWrite written = ToneBank();
  change(written);
  return written;
}

}  // namespace

TEST(DlsBank, InstrumentsRegionsAndWavesAreRead) {
  // Both encodings must yield the same instruments, regions and waves.
  for (const bool level2 : {false, true}) {
    DlsBankToWrite written = TwoInstrumentBank();
    written.level2 = level2;
    const std::shared_ptr<const DlsBank> bank = ReadBank(written);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->GetInstruments().size(), 2u);

    // The arguments are drums, bank MSB, bank LSB and program; all four must match.
    const DlsInstrument* melodic = bank->FindInstrument(false, 1, 2, 5);
    ASSERT_NE(melodic, nullptr);
    // Same program in another bank must not match, nor must the melodic program when a drum kit is
    // asked for.
    EXPECT_EQ(bank->FindInstrument(false, 0, 0, 5), nullptr) << "another bank";
    EXPECT_EQ(bank->FindInstrument(true, 1, 2, 5), nullptr) << "not a drum kit";
    ASSERT_EQ(melodic->regions.size(), 2u);
    const DlsRegion& low = melodic->regions[0];
    EXPECT_EQ(low.keyLow, 0);
    EXPECT_EQ(low.keyHigh, 59);
    EXPECT_EQ(low.velocityHigh, 127);
    EXPECT_EQ(low.wave, 0u);
    EXPECT_EQ(low.sample.unityNote, 57);
    EXPECT_EQ(low.sample.fineTuneCents, -12);
    // -6 dB becomes a linear factor of about 0.501.
    EXPECT_NEAR(low.sample.gain, 0.501, 0.001);
    EXPECT_TRUE(low.sample.loops);
    EXPECT_FALSE(low.sample.loopEndsOnRelease);
    EXPECT_EQ(low.sample.loopStart, 100u);
    EXPECT_EQ(low.sample.loopLength, 100u);
    const DlsRegion& high = melodic->regions[1];
    EXPECT_EQ(high.keyLow, 60);
    EXPECT_EQ(high.velocityLow, 64);
    EXPECT_FALSE(high.sample.loops);
    ASSERT_EQ(high.wave, 1u);

    EXPECT_EQ(bank->GetWave(0).sampleRate, 22050);
    EXPECT_EQ(bank->GetWave(0).samples, SineWave(200, 100, 1000));
    EXPECT_EQ(bank->GetWave(1).sampleRate, 8000);
    // The 8-bit samples come back as 16-bit values equal to those written.
    EXPECT_EQ(bank->GetWave(1).samples, (std::vector<int16_t>{-32768, -256, 0, 256, 32512}))
        << "8-bit samples widened";

    const DlsInstrument* kit = bank->FindInstrument(true, 0, 0, 0);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->regions[0].keyLow, 36);
    // Only a lower bound, since the count covers the samples of both waves plus the bank's own
    // structures.
    EXPECT_GT(bank->GetMemoryBytes(), 400u);
  }
}

TEST(DlsBank, ConnectionBlocksGiveTheArticulationInNaturalUnits) {
  // Each entry sets one articulation field; the expectations below trace each one through to
  // natural units.
  const std::vector<DlsConnectionToWrite> connections = {
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1DelayTime, dls::TimecentsFromSeconds(0.01)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1AttackTime, dls::TimecentsFromSeconds(0.02)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1HoldTime, dls::TimecentsFromSeconds(0.03)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1DecayTime, dls::TimecentsFromSeconds(0.5)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1SustainLevel, Units(750)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstEg1ReleaseTime, dls::TimecentsFromSeconds(2)),
      Wire(dls::kSrcKeyOnVelocity, dls::kSrcNone, dls::kDstEg1AttackTime, Units(-1200)),
      Wire(dls::kSrcKeyNumber, dls::kSrcNone, dls::kDstEg1DecayTime, Units(600)),
      Wire(dls::kSrcKeyNumber, dls::kSrcNone, dls::kDstEg1HoldTime, Units(300)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstPan, Units(-250)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstLfoFrequency, Units(6900 - 1200 * 6)),  // 440/64 Hz
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstLfoStartDelay, dls::TimecentsFromSeconds(0.25)),
      Wire(dls::kSrcLfo, dls::kSrcNone, dls::kDstPitch, Units(10)),
      Wire(dls::kSrcLfo, dls::kSrcModWheel, dls::kDstPitch, Units(80)),
      Wire(dls::kSrcNone, dls::kSrcNone, dls::kDstVibratoFrequency, Units(6900 - 1200 * 7)),
      Wire(dls::kSrcVibrato, dls::kSrcModWheel, dls::kDstPitch, Units(30)),
      Wire(dls::kSrcKeyNumber, dls::kSrcNone, dls::kDstPitch, Units(6400)),
      Wire(dls::kSrcKeyOnVelocity, dls::kSrcNone, dls::kDstGain, Units(-480)),
      // Not played: skipped.
      Wire(0x500, dls::kSrcNone, dls::kDstPitch, Units(1200)),
  };
  // The articulation must read the same from both encodings.
  for (const bool level2 : {false, true}) {
    DlsBankToWrite written = ToneBank(connections);
    written.level2 = level2;
    const std::shared_ptr<const DlsBank> bank = ReadBank(written);
    ASSERT_NE(bank, nullptr);
    const DlsArticulation& a = bank->GetInstruments()[0].regions[0].articulation;
    EXPECT_NEAR(a.delaySeconds, 0.01, 1e-5);
    EXPECT_NEAR(a.attackSeconds, 0.02, 1e-5);
    EXPECT_NEAR(a.holdSeconds, 0.03, 1e-5);
    EXPECT_NEAR(a.decaySeconds, 0.5, 1e-4);
    // 750 is read as tenths of a percent: 75% gives a sustain level of 0.75.
    EXPECT_NEAR(a.sustainLevel, 0.75, 1e-6);
    EXPECT_NEAR(a.releaseSeconds, 2, 1e-4);
    EXPECT_FLOAT_EQ(a.velocityToAttackTimecents, -1200);
    EXPECT_FLOAT_EQ(a.keyToDecayTimecents, 600);
    EXPECT_FLOAT_EQ(a.keyToHoldTimecents, 300);
    // -250 on the pan destination gives -0.5, so 500 units span from the centre to one side.
    EXPECT_FLOAT_EQ(a.pan, -0.5f);
    // The LFO was written at 6900 - 7200 = -300 absolute cents, 7200 cents (six octaves) below
    // 6900, so 440 / 2^6 = 440/64 Hz.
    EXPECT_NEAR(a.modulation.frequencyHz, 440.0 / 64, 1e-4);
    EXPECT_NEAR(a.modulation.delaySeconds, 0.25, 1e-5);
    // An LFO-to-pitch depth without a control goes to pitchCents; the same pair gated by the mod
    // wheel goes to modWheelPitchCents.
    EXPECT_FLOAT_EQ(a.modulation.pitchCents, 10);
    EXPECT_FLOAT_EQ(a.modulation.modWheelPitchCents, 80);
    // The vibrato was written at 6900 - 8400 cents, seven octaves down, so 440/128 Hz.
    EXPECT_NEAR(a.vibrato.frequencyHz, 440.0 / 128, 1e-4);
    EXPECT_FLOAT_EQ(a.vibrato.modWheelPitchCents, 30);
    // Key number to pitch of 6400 cents over the 128 keys gives 50 cents per key.
    EXPECT_FLOAT_EQ(a.centsPerKey, 50);
    // -480 tenths of a decibel of velocity-to-gain gives -48 dB.
    EXPECT_FLOAT_EQ(a.velocityGainDb, -48);
    // The connection was written with transform 0, so the velocity curve is not the concave one.
    EXPECT_FALSE(a.velocityConcave);
  }
}

// The first instrument's two regions test inheritance and override of an instrument-level release;
// a second instrument with no connections at all tests the defaults.
TEST(DlsBank, RegionsWithoutAnArticulationOfTheirOwnTakeTheInstrumentsOrTheDefaults) {
  DlsBankToWrite written = ToneBank();
  // An instrument-wide release of 0.3 s, which the first region has to take.
  written.instruments[0].connections = DlsEnvelopeConnections(0, 0, 1, 0.3);
  // This region brings its own release of 0.7 s, which must win over the instrument's.
  written.instruments[0].regions.push_back(LoopedRegion(0, 4400, 60, DlsEnvelopeConnections(0, 0, 1, 0.7)));
  DlsInstrumentToWrite plain;
  plain.program = 1;
  plain.regions.push_back(LoopedRegion(0, 4400, 60));
  written.instruments.push_back(plain);
  const std::shared_ptr<const DlsBank> bank = ReadBank(written);
  ASSERT_NE(bank, nullptr);
  EXPECT_NEAR(bank->GetInstruments()[0].regions[0].articulation.releaseSeconds, 0.3, 1e-4);
  EXPECT_NEAR(bank->GetInstruments()[0].regions[1].articulation.releaseSeconds, 0.7, 1e-4);
  const DlsArticulation& defaults = bank->GetInstruments()[1].regions[0].articulation;
  // A region with no articulation anywhere gets no release, full sustain, 50 cents of mod-wheel
  // vibrato depth, -96 dB of velocity gain and the concave velocity curve.
  EXPECT_EQ(defaults.releaseSeconds, 0);
  EXPECT_EQ(defaults.sustainLevel, 1);
  EXPECT_EQ(defaults.modulation.modWheelPitchCents, 50);
  EXPECT_EQ(defaults.velocityGainDb, -96);
  EXPECT_TRUE(defaults.velocityConcave);
}

TEST(DlsBank, DamagedBanksAreRefusedWithALogLine) {
  // Each damaged case starts from these bytes or this bank, so every refusal comes from one
  // change.
  const DlsBankToWrite good = ToneBank();
  const Bytes goodBytes = EncodeDlsBank(good);
  struct Case {
    const char* name;
    Bytes file;
    AudioResult result;
    std::string logged;
  };
  // Offsets follow the DLS chunk layouts after the four-byte id and size: colh+8 and insh+8 are
  // the instrument and region counts, ptbl+12 is the cue count and ptbl+16 the first cue, wsmp+8
  // is the structure size and wsmp+24 the loop count, art1+12 is the connection count, fmt +10 is
  // the channel count and fmt +12 the sample rate.
  const Case cases[] = {
      {"empty", {}, AudioResult::kFileBad, "the file is empty"},
      {"not a bank", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, AudioResult::kFormat,
       "not a RIFF DLS form"},
      {"cut short", Bytes(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2), AudioResult::kFileBad,
       "chunk \"RIFF\" announces " + std::to_string(goodBytes.size() - 8) + " bytes where"},
      {"cut in the wave with the sizes mended",
       Damaged(good,
               [](Bytes& b) {
                 // Drops the last 100 bytes, which cuts into the end of the file.
                 b.resize(b.size() - 100);
                 // Rewrites the RIFF size at offset 4 to the new length minus the eight header
                 // bytes, so the outer chunk agrees and the failure must come from a LIST chunk
                 // inside.
                 PutU32(b, 4, static_cast<uint32_t>(b.size() - 8));
               }),
       AudioResult::kFileBad, "the DLS form: chunk \"LIST\" announces"},
      {"a chunk size that lies", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "colh") + 4, 50000); }),
       AudioResult::kFileBad, "chunk \"colh\" announces 50000 bytes"},
      {"more instruments announced", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "colh") + 8, 3); }),
       AudioResult::kFileBad, "colh announces 3 instruments, the bank holds 1"},
      {"more regions announced", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "insh") + 8, 2); }),
       AudioResult::kFileBad, "instrument 0: insh announces 2 regions, the instrument holds 1"},
      {"a region past the pool",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].regions[0].wave = 4; })),
       AudioResult::kFileBad, "instrument 0 region 0 points at pool entry 4 of 1"},
      {"a cue at no wave", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "ptbl") + 16, 6); }),
       AudioResult::kFileBad, "pool entry 0 points at no wave (offset 6)"},
      {"more cues than the table holds", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "ptbl") + 12, 9); }),
       AudioResult::kFileBad, "ptbl chunk is cut short or announces more cues"},
      {"a wave without samples", EncodeDlsBank(Changed([](DlsBankToWrite& s) {
         // With no samples the loop would also fall outside the wave.
         s.waves[0].samples.clear();
         // Turning the loop off leaves the empty wave as the only fault, so its own message is the
         // one that is logged.
         s.instruments[0].regions[0].loops = false;
       })),
       AudioResult::kFileBad, "wave 0 has no samples"},
      {"a loop past the wave's end",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].regions[0].loopStart = 4000; })),
       AudioResult::kFileBad, "instrument 0 region 0 loops 4000+4400 outside its wave of 4400 samples"},
      {"a loop of no length",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].regions[0].loopLength = 0; })),
       AudioResult::kFileBad, "loops 0+0 outside its wave"},
      {"keys past 127",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].regions[0].keyHigh = 200; })),
       AudioResult::kFileBad, "instrument 0 region 0: keys 0-200"},
      {"a unity note past 127",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].regions[0].unityNote = 300; })),
       AudioResult::kFileBad, "unity note 300"},
      {"a program past 127",
       EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments[0].program = 128; })),
       AudioResult::kFileBad, "program 128"},
      {"sample information cut short", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "wsmp") + 8, 400); }),
       AudioResult::kFileBad, "the wsmp chunk is cut short"},
      {"more loops than there are", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "wsmp") + 24, 2); }),
       AudioResult::kFileBad, "the wsmp chunk's loops run past its end"},
      {"more connections than there are",
       Damaged(ToneBank(DlsEnvelopeConnections(0, 0, 1, 0.1)),
               [](Bytes& b) { PutU32(b, Find(b, "art1") + 12, 5); }),
       AudioResult::kFileBad, "the art1 chunk's connections run past its end"},
      {"a stereo wave", Damaged(good, [](Bytes& b) { b[Find(b, "fmt ") + 10] = 2; }), AudioResult::kFormat,
       "wave 0: format 1, 2 channels of 16 bits"},
      {"an absurd rate", Damaged(good, [](Bytes& b) { PutU32(b, Find(b, "fmt ") + 12, 5); }),
       AudioResult::kFileBad, "wave 0: 5 Hz"},
      {"no instruments", EncodeDlsBank(Changed([](DlsBankToWrite& s) { s.instruments.clear(); })),
       AudioResult::kFileBad, "no instruments"},
  };
  // A fresh capture per case keeps one case's log lines from satisfying another.
  for (const Case& test : cases) {
    LogCapture log;
    std::shared_ptr<const DlsBank> bank;
    // Read reports failure through its result and must not hand out a bank.
    EXPECT_EQ(DlsBank::Read(test.file.data(), test.file.size(), bank), test.result) << test.name;
    EXPECT_EQ(bank, nullptr) << test.name;
    // The first captured line goes into the failure message to show what was logged instead.
    EXPECT_TRUE(log.Contains("DLS bank refused: ") && log.Contains(test.logged))
        << test.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}
