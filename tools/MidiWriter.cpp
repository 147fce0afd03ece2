/*
 * Collects a track's events at absolute ticks; Encode sorts a copy stably by tick, appends the
 * end-of-track meta event and writes each event with its delta from the previous one.
 * EncodeMidiFile puts an MThd header before the encoded tracks.
 */
#include "MidiWriter.h"

#include <algorithm>

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// A variable-length quantity: seven bits per byte, most significant group first, 0x80 on every
// byte but the last; 200 gives 0x81 0x48.
void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) {
    out.push_back(groups[--count] | 0x80);
  }
  out.push_back(groups[0]);
}

}  // namespace

MidiTrackWriter& MidiTrackWriter::Note(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity,
                                       uint32_t length) {
  // The channel goes into the status byte's low nibble, so it must be 0 to 15.
  Raw(tick, {static_cast<uint8_t>(0x90 | channel), key, velocity});
  // The note off is a note on with velocity 0, which lets running status share 0x9n with the note
  // on; at length 0 the stable sort keeps it after the on.
  return Raw(tick + length, {static_cast<uint8_t>(0x90 | channel), key, 0});
}

MidiTrackWriter& MidiTrackWriter::Controller(uint32_t tick, uint8_t channel, uint8_t controller,
                                             uint8_t value) {
  return Raw(tick, {static_cast<uint8_t>(0xB0 | channel), controller, value});
}

MidiTrackWriter& MidiTrackWriter::Program(uint32_t tick, uint8_t channel, uint8_t program) {
  return Raw(tick, {static_cast<uint8_t>(0xC0 | channel), program});
}

MidiTrackWriter& MidiTrackWriter::PitchBend(uint32_t tick, uint8_t channel, uint16_t value) {
  // Low seven bits first, then the high seven: 8192 is written 0x00 0x40.
  return Raw(tick, {static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(value & 0x7F),
                    static_cast<uint8_t>(value >> 7)});
}

MidiTrackWriter& MidiTrackWriter::Tempo(uint32_t tick, uint32_t microsPerQuarter) {
  // Only the low 24 bits are written, high byte first: 500000 becomes 07 A1 20.
  return Raw(tick, {0xFF, 0x51, 3, static_cast<uint8_t>(microsPerQuarter >> 16),
                    static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
}

MidiTrackWriter& MidiTrackWriter::Raw(uint32_t tick, std::vector<uint8_t> bytes) {
  m_events.push_back(Event{tick, std::move(bytes)});
  return *this;
}

MidiTrackWriter& MidiTrackWriter::End(uint32_t tick) {
  m_hasEnd = true;
  m_endTick = tick;
  return *this;
}

std::vector<uint8_t> MidiTrackWriter::Encode(bool runningStatus) const {
  std::vector<Event> events = m_events;
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.tick < b.tick; });
  const uint32_t lastTick = events.empty() ? 0 : events.back().tick;
  // An End before the last event is moved up to it; a track with no events ends at tick 0 or at
  // End's tick.
  events.push_back(Event{m_hasEnd ? std::max(m_endTick, lastTick) : lastTick, {0xFF, 0x2F, 0}});
  std::vector<uint8_t> body;
  uint32_t tick = 0;
  uint8_t status = 0;
  for (const Event& event : events) {
    PutVariableLength(body, event.tick - tick);
    tick = event.tick;
    const uint8_t first = event.bytes.empty() ? 0 : event.bytes[0];
    const bool channelMessage = first >= 0x80 && first < 0xF0;
    // Events from 0xF0 up are always written whole and leave the remembered status as it was.
    const bool skipStatus = runningStatus && channelMessage && first == status;
    body.insert(body.end(), event.bytes.begin() + (skipStatus ? 1 : 0), event.bytes.end());
    status = channelMessage ? first : status;
  }
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<uint8_t> EncodeMidiFile(uint16_t format, uint16_t division,
                                    const std::vector<MidiTrackWriter>& tracks, bool runningStatus) {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  PutBigEndian(file, format, 2);
  PutBigEndian(file, static_cast<uint32_t>(tracks.size()), 2);
  PutBigEndian(file, division, 2);
  for (const MidiTrackWriter& track : tracks) {
    const std::vector<uint8_t> chunk = track.Encode(runningStatus);
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}
