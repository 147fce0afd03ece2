#pragma once

#include <cstdint>
#include <vector>

// Writes Standard MIDI Files (audio/engine/MidiFile.h has the layout). The tests make their songs
// with it and tools/TuneWriter the sample program's music. Events are given at absolute ticks in
// any order; at equal ticks they keep the order given.
class MidiTrackWriter {
public:
  // A note: on at the tick, off (note on with velocity 0) length ticks later.
  MidiTrackWriter& Note(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t length);
  MidiTrackWriter& Controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
  MidiTrackWriter& Program(uint32_t tick, uint8_t channel, uint8_t program);
  // value from 0 to 16383, 8192 at rest.
  MidiTrackWriter& PitchBend(uint32_t tick, uint8_t channel, uint16_t value);
  // Microseconds per quarter note.
  MidiTrackWriter& Tempo(uint32_t tick, uint32_t microsPerQuarter);
  // Any bytes after the delta time (a message, a meta or a system-exclusive event).
  MidiTrackWriter& Raw(uint32_t tick, std::vector<uint8_t> bytes);
  // The end of the track, at the tick (by default at its last event).
  MidiTrackWriter& End(uint32_t tick);

  // The "MTrk" chunk. With running status, a channel message that repeats the previous one's
  // status leaves it out.
  std::vector<uint8_t> Encode(bool runningStatus) const;

private:
  struct Event {
    uint32_t tick;
    std::vector<uint8_t> bytes;
  };

  std::vector<Event> m_events;
  bool m_hasEnd = false;
  uint32_t m_endTick = 0;
};

// A whole file of the tracks; division is ticks per quarter note (or an SMPTE word).
std::vector<uint8_t> EncodeMidiFile(uint16_t format, uint16_t division,
                                    const std::vector<MidiTrackWriter>& tracks, bool runningStatus = true);
