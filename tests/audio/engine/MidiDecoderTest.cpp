#include "audio/engine/MidiDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/engine/VolumeEnvelope.h"
#include "support/LogCapture.h"
#include "support/SynthFixture.h"

namespace {

using Samples = std::vector<int16_t>;

constexpr uint32_t kQuarter = kSongTicksPerQuarter;

// A bank whose tone is a steady level, so that a note shows from its first frame on.
DlsBankToWrite SteadyBank() {
  DlsBankToWrite bank = ToneBank();
  bank.waves[0].samples.assign(4400, 16000);
  return bank;
}

Samples ReadFrames(SoundDecoder& decoder, uint32_t frames) {
  Samples out(2 * static_cast<size_t>(frames));
  out.resize(2 * static_cast<size_t>(decoder.Read(out.data(), frames)));
  return out;
}

// Note A (key 69) for the first half second, a volume change a quarter second in, then note B
// (key 81) for the next half second.
std::vector<uint8_t> TwoNotes() {
  MidiTrackWriter track;
  track.Note(0, 0, 69, 100, kQuarter).Controller(kQuarter / 2, 0, 7, 60).Note(kQuarter, 0, 81, 100, kQuarter);
  return Song(track);
}

}  // namespace

TEST(MidiDecoder, EventsSoundOnTheFrameTheirTimeFallsOn) {
  MidiTrackWriter track;
  track
      .Note(kQuarter, 0, 69, 100, kQuarter / 4)  // half a second in
      .Tempo(kQuarter, 250000)
      .Note(2 * kQuarter, 0, 69, 100, kQuarter / 4);  // then a quarter of a second later
  const std::vector<uint8_t> song = Song(track);
  for (const int32_t rate : {48000, 44100, 22050}) {
    std::unique_ptr<SoundDecoder> decoder;
    ASSERT_EQ(OpenMidiDecoder(song.data(), song.size(), ReadBank(SteadyBank()), rate, decoder),
              AudioResult::kOk);
    EXPECT_EQ(decoder->GetChannels(), 2);
    EXPECT_EQ(decoder->GetSampleRate(), rate);
    EXPECT_EQ(decoder->GetLengthFrames(), static_cast<uint32_t>(std::lround(rate * 0.8125)));
    const Samples stereo = ReadFrames(*decoder, rate);
    // The last note ends with the song, and fades out after it.
    const size_t faded = decoder->GetLengthFrames() + VolumeEnvelope::FadeFrames(rate);
    ASSERT_GE(stereo.size(), 2 * faded) << rate;
    EXPECT_NE(stereo[2 * (faded - 2)], 0) << rate;
    EXPECT_EQ(PeakOf(Samples(stereo.begin() + 2 * faded, stereo.end())), 0) << rate;
    const size_t first = FirstFrameAbove(stereo, 0);
    EXPECT_EQ(first, static_cast<size_t>(rate / 2)) << rate;
    const size_t second = static_cast<size_t>(std::lround(rate * 0.75));
    EXPECT_EQ(stereo[2 * (second - 1)], 0) << rate;
    EXPECT_NE(stereo[2 * second], 0) << rate;
  }
}

TEST(MidiDecoder, TheSoundDoesNotDependOnHowItIsRead) {
  const std::unique_ptr<SoundDecoder> whole = OpenSong(TwoNotes(), ToneBank());
  const Samples once = ReadFrames(*whole, 96000);
  const std::unique_ptr<SoundDecoder> pieces = OpenSong(TwoNotes(), ToneBank());
  Samples inPieces;
  for (const uint32_t count : {1u, 777u, 4096u, 63u, 20000u, 23200u, 500u, 30000u}) {
    const Samples part = ReadFrames(*pieces, count);
    inPieces.insert(inPieces.end(), part.begin(), part.end());
  }
  EXPECT_EQ(inPieces, once);
}

TEST(MidiDecoder, SeekingReplaysTheEventsBeforeWithoutTheirNotes) {
  const std::unique_ptr<SoundDecoder> decoder = OpenSong(TwoNotes(), ToneBank());
  const Samples straight = ReadFrames(*decoder, 48000);

  // At note B's start: B sounds at the volume set before it, as when played through once A's
  // fade (which began before the frame) is over.
  ASSERT_EQ(decoder->Seek(24000), AudioResult::kOk);
  const Samples fromB = ReadFrames(*decoder, 4800);
  const size_t fade = VolumeEnvelope::FadeFrames(kSynthTestRate);
  EXPECT_EQ(Samples(fromB.begin() + 2 * fade, fromB.end()),
            Samples(straight.begin() + 2 * (24000 + fade), straight.begin() + 2 * 28800));
  EXPECT_NEAR(FrequencyOf(SideOf(fromB, 0, 0, 4800), kSynthTestRate), 882, 1);

  // Inside note A: it started before the frame, so nothing sounds until B.
  ASSERT_EQ(decoder->Seek(12000), AudioResult::kOk);
  const Samples insideA = ReadFrames(*decoder, 24000);
  EXPECT_EQ(PeakOf(SideOf(insideA, 0, 0, 12000)), 0);
  EXPECT_NEAR(FrequencyOf(SideOf(insideA, 0, 12000, 12000), kSynthTestRate), 882, 1);

  // Back to the start: all over again.
  ASSERT_EQ(decoder->Seek(0), AudioResult::kOk);
  EXPECT_EQ(ReadFrames(*decoder, 48000), straight);
  EXPECT_EQ(decoder->Seek(48001), AudioResult::kInvalidPosition);
}

TEST(MidiDecoder, PastItsLastEventASongLetsItsNotesDieAwayForAFewSecondsAtMost) {
  struct Case {
    double releaseSeconds;
    size_t tailFrames;  // until silence
  };
  // A held note is released with the song's end; a release longer than the tail fades out at
  // its end, three seconds on.
  const Case cases[] = {{0.2, 9600}, {10, 3 * 48000}};
  for (const Case& test : cases) {
    DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, test.releaseSeconds));
    bank.waves[0].samples.assign(4400, 16000);
    MidiTrackWriter track;
    track.Raw(0, {0x90, 69, 127}).End(kQuarter);  // never let go
    const std::unique_ptr<SoundDecoder> decoder = OpenSong(Song(track), bank);
    ASSERT_EQ(decoder->GetLengthFrames(), 24000u) << "the length is the song's";
    const Samples stereo = ReadFrames(*decoder, 10 * 48000);
    const Samples left = SideOf(stereo, 0, 0, stereo.size() / 2);
    ASSERT_GE(left.size(), 24000 + test.tailFrames) << test.releaseSeconds;
    const double held = left[23999];
    ASSERT_GT(held, 3000);
    const int steepest = SteepestStep(Samples(left.begin() + 23999, left.begin() + 24000 + test.tailFrames));
    EXPECT_LE(steepest, held / 240 + 1) << test.releaseSeconds << ": no faster than a 5 ms fade";
    EXPECT_LE(std::abs(left[24000 + test.tailFrames - 1]), 1) << test.releaseSeconds;
    EXPECT_EQ(PeakOf(Samples(left.begin() + 24000 + test.tailFrames, left.end())), 0) << test.releaseSeconds;
    EXPECT_LE(left.size(), 24000u + 3 * 48000) << test.releaseSeconds;
  }
  const DlsBankToWrite bank = ToneBank(DlsEnvelopeConnections(0, 0, 1, 0.2));
  MidiTrackWriter track;
  track.Raw(0, {0x90, 69, 127}).End(kQuarter);
  const std::unique_ptr<SoundDecoder> decoder = OpenSong(Song(track), bank);
  EXPECT_EQ(decoder->Seek(24000), AudioResult::kOk);
  EXPECT_TRUE(ReadFrames(*decoder, 48000).empty()) << "from the end on, nothing sounds that could die away";
}

TEST(MidiDecoder, SongsThatCannotPlayAreRefusedWithALogLine) {
  const std::vector<uint8_t> song = TwoNotes();
  LogCapture log;
  std::unique_ptr<SoundDecoder> decoder;
  EXPECT_EQ(OpenMidiDecoder(song.data(), song.size(), nullptr, kSynthTestRate, decoder),
            AudioResult::kFormat);
  EXPECT_TRUE(log.Contains("MIDI file refused: there is no DLS bank to play it through"));

  MidiTrackWriter silent;
  silent.Program(0, 0, 1);
  const std::vector<uint8_t> empty = Song(silent);
  EXPECT_EQ(OpenMidiDecoder(empty.data(), empty.size(), ReadBank(ToneBank()), kSynthTestRate, decoder),
            AudioResult::kFileBad);
  EXPECT_TRUE(log.Contains("MIDI file refused: the song lasts no time"));

  const std::vector<uint8_t> cut(song.begin(), song.end() - 3);
  EXPECT_EQ(OpenMidiDecoder(cut.data(), cut.size(), ReadBank(ToneBank()), kSynthTestRate, decoder),
            AudioResult::kFileBad);
  EXPECT_TRUE(log.Contains("MIDI file refused: track 0 announces"));
  EXPECT_EQ(decoder, nullptr);
}
