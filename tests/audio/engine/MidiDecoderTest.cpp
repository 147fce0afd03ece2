#include "audio/engine/MidiDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    ASSERT_EQ(stereo.size(), 2u * decoder->GetLengthFrames()) << "the song's length and no more";
    const size_t first = FirstFrameAbove(stereo, 0);
    EXPECT_EQ(first, static_cast<size_t>(rate / 2)) << rate;
    const size_t second = static_cast<size_t>(std::lround(rate * 0.75));
    EXPECT_EQ(stereo[2 * (second - 1)], 0) << rate;
    EXPECT_NE(stereo[2 * second], 0) << rate;
  }
}

TEST(MidiDecoder, TheSoundDoesNotDependOnHowItIsRead) {
  const std::unique_ptr<SoundDecoder> whole = OpenSong(TwoNotes(), ToneBank());
  const Samples once = ReadFrames(*whole, 48000);
  const std::unique_ptr<SoundDecoder> pieces = OpenSong(TwoNotes(), ToneBank());
  Samples inPieces;
  for (const uint32_t count : {1u, 777u, 4096u, 63u, 20000u, 30000u}) {
    const Samples part = ReadFrames(*pieces, count);
    inPieces.insert(inPieces.end(), part.begin(), part.end());
  }
  EXPECT_EQ(inPieces, once);
}

TEST(MidiDecoder, SeekingReplaysTheEventsBeforeWithoutTheirNotes) {
  const std::unique_ptr<SoundDecoder> decoder = OpenSong(TwoNotes(), ToneBank());
  const Samples straight = ReadFrames(*decoder, 48000);

  // At note B's start: B sounds at the volume set before it, as when played through.
  ASSERT_EQ(decoder->Seek(24000), AudioResult::kOk);
  const Samples fromB = ReadFrames(*decoder, 4800);
  EXPECT_EQ(fromB, Samples(straight.begin() + 2 * 24000, straight.begin() + 2 * 28800));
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
