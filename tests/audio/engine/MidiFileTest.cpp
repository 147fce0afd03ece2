/*
 * Checks that ReadMidiFile turns Standard MIDI File bytes into a list of channel events with times
 * in seconds, plus the song's length. Valid files come either from EncodeMidiFile with
 * MidiTrackWriter tracks or are built byte by byte with File, Chunk, Track and Then. Those helpers
 * write big-endian lengths and can announce a length other than the body's. ExpectEvents compares
 * each read event with a Heard record of time, status and two data bytes. Each refused file must
 * leave no events, return the given AudioResult and log a line that begins "MIDI file refused: ".
 */
#include "audio/engine/MidiFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MidiWriter.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One expected event: its time in seconds, its status byte and its two data bytes.
struct Heard {
  double seconds;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};

void ExpectEvents(const MidiSong& song, const std::vector<Heard>& expected, const char* name) {
  // A fatal count check first, so the loop below never indexes past either list.
  ASSERT_EQ(song.events.size(), expected.size()) << name;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Times are compared within a nanosecond, so tempo arithmetic has to be exact up to rounding.
    EXPECT_NEAR(song.events[i].seconds, expected[i].seconds, 1e-9) << name << " event " << i;
    EXPECT_EQ(song.events[i].status, expected[i].status) << name << " event " << i;
    EXPECT_EQ(song.events[i].data1, expected[i].data1) << name << " event " << i;
    EXPECT_EQ(song.events[i].data2, expected[i].data2) << name << " event " << i;
  }
}

// "MThd" with the fields, then the chunks.
Bytes File(uint16_t format, uint16_t tracks, uint16_t division, const std::vector<Bytes>& chunks) {
  // The header length is fixed at 6, with format, track count and division each as two big-endian
  // bytes.
  Bytes file = {'M',
                'T',
                'h',
                'd',
                0,
                0,
                0,
                6,
                static_cast<uint8_t>(format >> 8),
                static_cast<uint8_t>(format),
                static_cast<uint8_t>(tracks >> 8),
                static_cast<uint8_t>(tracks),
                static_cast<uint8_t>(division >> 8),
                static_cast<uint8_t>(division)};
  for (const Bytes& chunk : chunks) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

// A chunk of the id and body; the length written is the body's unless given.
Bytes Chunk(const char* id, const Bytes& body, int64_t length = -1) {
  // A negative length means the body's true size; any other value is written as given, so a chunk
  // can announce more bytes than it holds.
  const uint32_t size = length < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(length);
  Bytes chunk(id, id + 4);
  // Chunk lengths are big-endian: the shift runs 24, 16, 8, 0.
  for (int shift = 24; shift >= 0; shift -= 8) {
    chunk.push_back(static_cast<uint8_t>(size >> shift));
  }
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

Bytes Track(const Bytes& events) { return Chunk("MTrk", events); }

// A zero delta time, then the end-of-track meta event with no data.
const Bytes kEndOfTrack = {0, 0xFF, 0x2F, 0};

// Takes the events by value and returns them with the extra bytes appended.
Bytes Then(Bytes events, const Bytes& more) {
  events.insert(events.end(), more.begin(), more.end());
  return events;
}

}  // namespace

// At 480 ticks a quarter and the default 500000 µs a quarter, 480 ticks is 0.5 s; from tick 960
// the tempo halves that, so tick 1440 is 1.0 + 0.25 = 1.25 s and tick 2400 is 1.75 s.
TEST(MidiFile, TicksBecomeSecondsByTheTempoWithOrWithoutRunningStatus) {
  MidiTrackWriter track;
  track.Note(0, 0, 60, 100, 480)
      .Tempo(960, 250000)  // twice as fast from the second beat on
      .Note(960, 0, 62, 90, 480)
      .Controller(1440, 1, 7, 50)
      .Program(1440, 1, 3)
      .PitchBend(1920, 1, 0x2001)
      .End(2400);
  // A note's release is expected as status 0x90 with velocity 0, a program change has data2 0, and
  // the bend 0x2001 splits into 7-bit halves, 0x01 low and 0x40 high.
  const std::vector<Heard> expected = {{0, 0x90, 60, 100},     {0.5, 0x90, 60, 0},  {1.0, 0x90, 62, 90},
                                       {1.25, 0x90, 62, 0},    {1.25, 0xB1, 7, 50}, {1.25, 0xC1, 3, 0},
                                       {1.5, 0xE1, 0x01, 0x40}};
  for (const bool runningStatus : {false, true}) {
    // Both encodings, one repeating every status byte and one leaving repeated statuses out, must
    // read the same.
    const Bytes file = EncodeMidiFile(0, 480, {track}, runningStatus);
    MidiSong song;
    ASSERT_EQ(ReadMidiFile(file.data(), file.size(), song), AudioResult::kOk);
    ExpectEvents(song, expected, runningStatus ? "running status" : "every status");
    EXPECT_NEAR(song.lengthSeconds, 1.75, 1e-9);
  }
}

TEST(MidiFile, TracksPlayTogetherUnderTheFirstTracksTempo) {
  MidiTrackWriter conductor;
  // The first second of ticks runs at 1 s a quarter, then 0.5 s a quarter: tick 480 is 1 s, tick
  // 720 is 1.25 s and tick 1440 is 2 s.
  conductor.Tempo(0, 1000000).Tempo(480, 500000);
  MidiTrackWriter first;
  first.Note(480, 0, 60, 100, 240);
  MidiTrackWriter second;
  // Channel 1 gives status 0x91.
  second.Note(0, 1, 40, 80, 480).Note(960, 1, 41, 80, 480);
  const Bytes file = EncodeMidiFile(1, 480, {conductor, first, second});
  MidiSong song;
  ASSERT_EQ(ReadMidiFile(file.data(), file.size(), song), AudioResult::kOk);
  // At equal times, the earlier track's events come first.
  ExpectEvents(song,
               {{0, 0x91, 40, 80},
                {1, 0x90, 60, 100},
                {1, 0x91, 40, 0},
                {1.25, 0x90, 60, 0},
                {1.5, 0x91, 41, 80},
                {2, 0x91, 41, 0}},
               "format 1");
  // The length ends at the last note's release, tick 1440.
  EXPECT_NEAR(song.lengthSeconds, 2, 1e-9);
}

TEST(MidiFile, SmpteDivisionsCountTicksInFramesAndIgnoreTheTempo) {
  MidiTrackWriter track;
  track.Tempo(0, 250000).Note(500, 0, 60, 100, 250);
  // The high byte is -25 in two's complement (25 frames a second) and the low byte 40 ticks a
  // frame, so 1000 ticks a second: tick 500 is 0.5 s and tick 750 is 0.75 s, whatever the tempo
  // event says.
  const Bytes file = EncodeMidiFile(0, static_cast<uint16_t>((256 - 25) << 8 | 40), {track});  // 25 fps x 40
  MidiSong song;
  ASSERT_EQ(ReadMidiFile(file.data(), file.size(), song), AudioResult::kOk);
  ExpectEvents(song, {{0.5, 0x90, 60, 100}, {0.75, 0x90, 60, 0}}, "SMPTE");
}

TEST(MidiFile, SystemExclusiveMetaAndForeignChunksAreSkipped) {
  const Bytes events = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,  // General MIDI on
                        0x00, 0x90, 0x3C, 0x64,                          // note on
                        0x00, 0xFF, 0x01, 0x03, 'a',  'b',  'c',         // text
                        0x60, 0x3C, 0x00,              // running status goes on after the meta event
                        0x00, 0xF7, 0x02, 0x01, 0x02,  // a system-exclusive continuation
                        0x00, 0xFF, 0x2F, 0x00,        // end of track
                        0x00, 0x90, 0x40, 0x40};       // after the end: ignored
  // Chunks of other ids before and after the track must be passed over by their lengths.
  Bytes file = File(0, 1, 96, {Chunk("XFIH", {1, 2, 3}), Track(events), Chunk("XFKM", {4})});
  // A longer header than six bytes keeps its extra bytes to itself.
  file[7] = 8;
  // The two extra header bytes go at offset 14, right after the six standard ones, and the header
  // length at offset 7 now says 8.
  file.insert(file.begin() + 14, {0xAA, 0xBB});
  MidiSong song;
  ASSERT_EQ(ReadMidiFile(file.data(), file.size(), song), AudioResult::kOk);
  // At 96 ticks a quarter and the default tempo, the 0x60 delta is 96 ticks or 0.5 s; events after
  // end of track are not read.
  ExpectEvents(song, {{0, 0x90, 0x3C, 0x64}, {0.5, 0x90, 0x3C, 0}}, "skipped events");
  EXPECT_NEAR(song.lengthSeconds, 0.5, 1e-9);
}

TEST(MidiFile, DamagedFilesAreRefusedWithALogLine) {
  // A zero delta and a complete note on, used where a case needs a valid event before its damage.
  const Bytes note = {0x00, 0x90, 0x3C, 0x64};
  struct Case {
    const char* name;
    Bytes file;
    AudioResult result;
    const char* logged;
  };
  // In the five-byte number, 0x81 sets the continuation bit four times. The tempo in the last case
  // is 0xFFFFFF µs per tick at one tick a quarter, and its delta 0xFF FF FF 7F is 268435455 ticks,
  // about 4.5e9 seconds. Format 2 is refused as a format that is not played, format 3 as a bad
  // file.
  const Case cases[] = {
      {"not MIDI", Bytes{'R', 'I', 'F', 'F'}, AudioResult::kFormat, "does not begin with MThd"},
      {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, AudioResult::kFileBad,
       "header chunk is cut short or runs past the end"},
      {"header shorter than six", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0}, AudioResult::kFileBad,
       "header chunk is cut short"},
      {"format 2", File(2, 1, 96, {Track(kEndOfTrack)}), AudioResult::kFormat,
       "format 2 (independent songs)"},
      {"format 3", File(3, 1, 96, {Track(kEndOfTrack)}), AudioResult::kFileBad, "format 3"},
      {"format 0 of two tracks", File(0, 2, 96, {Track(kEndOfTrack), Track(kEndOfTrack)}),
       AudioResult::kFileBad, "format 0 with 2 tracks"},
      {"no tracks", File(1, 0, 96, {}), AudioResult::kFileBad, "format 1 with 0 tracks"},
      {"division 0", File(0, 1, 0, {Track(kEndOfTrack)}), AudioResult::kFileBad, "a division of 0"},
      {"SMPTE of 20 frames", File(0, 1, static_cast<uint16_t>((256 - 20) << 8 | 10), {Track(kEndOfTrack)}),
       AudioResult::kFileBad, "SMPTE division of 20 frames a second"},
      {"track length past the end", File(0, 1, 96, {Chunk("MTrk", kEndOfTrack, 1000)}), AudioResult::kFileBad,
       "track 0 announces 1000 bytes where 4 are left"},
      {"chunk header cut short", Then(File(1, 2, 96, {Track(kEndOfTrack)}), {'M', 'T', 'r'}),
       AudioResult::kFileBad, "a chunk header is cut short after track 1"},
      {"fewer tracks than announced", File(1, 3, 96, {Track(kEndOfTrack), Track(kEndOfTrack)}),
       AudioResult::kFileBad, "the header announces 3 tracks, the file holds 2"},
      {"a five-byte number", File(0, 1, 96, {Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64})}),
       AudioResult::kFileBad, "track 0, byte 4: a number longer than four bytes"},
      {"a data byte first", File(0, 1, 96, {Track({0x00, 0x3C, 0x64})}), AudioResult::kFileBad,
       "a data byte without a status"},
      {"a message cut short", File(0, 1, 96, {Track({0x00, 0x90, 0x3C})}), AudioResult::kFileBad,
       "a channel message is cut short"},
      {"a status among the data", File(0, 1, 96, {Track({0x00, 0x90, 0x3C, 0x90})}), AudioResult::kFileBad,
       "a status byte where a data byte belongs"},
      {"a delta time at the end", File(0, 1, 96, {Track(Then(note, {0x00}))}), AudioResult::kFileBad,
       "the track ends after a delta time"},
      {"a number at the end", File(0, 1, 96, {Track(Then(note, {0x81}))}), AudioResult::kFileBad,
       "the track ends inside a number"},
      {"a meta event past the end", File(0, 1, 96, {Track({0x00, 0xFF, 0x01, 0x10, 'a'})}),
       AudioResult::kFileBad, "a meta event of 16 bytes runs past the end of the track"},
      {"a system-exclusive event past the end", File(0, 1, 96, {Track({0x00, 0xF0, 0x7F, 0x01})}),
       AudioResult::kFileBad, "a system-exclusive event of 127 bytes runs past the end"},
      {"a tempo of two bytes", File(0, 1, 96, {Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})}),
       AudioResult::kFileBad, "a tempo event of 2 bytes"},
      {"a tempo of 0", File(0, 1, 96, {Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), AudioResult::kFileBad,
       "a tempo of 0"},
      {"a real-time status", File(0, 1, 96, {Track({0x00, 0xF8})}), AudioResult::kFileBad,
       "status 0xF8 does not belong in a file"},
      {"a song of centuries",
       File(0, 1, 1,
            {Track({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64})}),
       AudioResult::kFileBad, "the song lasts 4503599"},
  };
  // A fresh capture per case keeps one case's log lines from satisfying another.
  for (const Case& test : cases) {
    LogCapture log;
    MidiSong song;
    EXPECT_EQ(ReadMidiFile(test.file.data(), test.file.size(), song), test.result) << test.name;
    // A refused file must leave the song without events.
    EXPECT_TRUE(song.events.empty()) << test.name;
    // The first captured line goes into the failure message to show what was logged instead.
    EXPECT_TRUE(log.Contains("MIDI file refused: ") && log.Contains(test.logged))
        << test.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}
