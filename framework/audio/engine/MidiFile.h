#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/engine/AudioResult.h"

// Standard MIDI Files, formats 0 (one track) and 1 (tracks played together).
//   "MThd", u32 length (6 or more), then big-endian u16 format, u16 tracks, u16 division: ticks
//   per quarter note, or with the top bit set, -frames per second (24, 25, 29 for 29.97, 30) in
//   the high byte and ticks per frame in the low one. Then one "MTrk" chunk (u32 big-endian
//   length) per track, among chunks of other ids that are skipped: events, each after a
//   variable-length delta time in ticks (7 bits a byte, high bit set on all but the last, at
//   most four bytes). Channel messages may leave out a status byte equal to the previous one
//   (running status); 0xF0 and 0xF7 carry system-exclusive bytes, 0xFF meta events (type, then
//   a variable-length length); meta 0x51 sets the tempo in microseconds per quarter note, meta
//   0x2F ends the track.

// A channel message (note off and on, key pressure, controller, program, channel pressure,
// pitch bend) at its time in the song. Messages of one data byte have data2 0.
struct MidiEvent {
  double seconds = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

// A song: the channel messages of every track in time order (at equal times, by track, then as
// they stand in the track) and the time at which the last track ends.
struct MidiSong {
  std::vector<MidiEvent> events;
  double lengthSeconds = 0;
};

// A song longer than this is refused as damaged.
constexpr double kMaxMidiSongSeconds = 6 * 3600;

// A MIDI file larger than this is refused before it is unpacked: songs are a few hundred KB.
constexpr uint64_t kMaxMidiFileBytes = 16u << 20;

// Whether the bytes begin like a Standard MIDI File.
bool IsMidiFile(const uint8_t* data, size_t size);

// Reads the song. System-exclusive bytes and meta events other than tempo and end of track are
// skipped. kFileBad, with a log line that names the fault, for damaged files (chunks cut short
// or running past the end, fewer tracks than announced, numbers longer than four bytes, data
// without a status, tempo events of the wrong size or 0, a division of 0, absurd lengths);
// kFormat, also logged, for format 2 and for bytes that are not a MIDI file.
AudioResult ReadMidiFile(const uint8_t* data, size_t size, MidiSong& song);
