/*
 * Parses a Standard MIDI File into a MidiSong: its channel messages in time order, each with its
 * time in seconds, and the song's length. ReadMidiFile checks the header and division, then walks
 * the chunks, handing each "MTrk" body to a TrackReader that appends channel events and tempo
 * changes to vectors shared by all tracks and reports the track's last tick. The merged events are
 * stable-sorted by tick. A TickClock built from the tempo changes then converts ticks to seconds,
 * walking the tempo list once when asked in rising order. Every refusal is logged through Refuse
 * and returns kFileBad or kFormat.
 */
#include "audio/engine/MidiFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/LogMessage.h"
#include "core/ByteReader.h"

namespace {

// The header body holds format, track count and division, two bytes each; any longer header has
// its extra bytes skipped.
constexpr uint32_t kHeaderMinLength = 6;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kSysExStatus = 0xF0;
constexpr uint8_t kSysExContinuation = 0xF7;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
// 120 quarter notes a minute, the tempo until the first tempo event.
constexpr uint32_t kDefaultMicrosPerQuarter = 500000;
// Four bytes of 7 bits each, so a number is at most 0x0FFFFFFF.
constexpr int kMaxVariableLengthBytes = 4;

struct TrackEvent {
  uint64_t tick = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

struct TempoChange {
  uint64_t tick = 0;
  uint32_t microsPerQuarter = 0;
};

// On a short read it returns false, with value holding the bytes read so far. Example: 0x07 0xA1
// 0x20 gives 500000.
bool ReadBigEndian(ByteReader& reader, int bytes, uint32_t& value) {
  value = 0;
  for (int i = 0; i < bytes; ++i) {
    uint8_t byte = 0;
    if (!reader.ReadU8(byte)) {
      return false;
    }
    value = value << 8 | byte;
  }
  return true;
}

// Program change and channel pressure carry one data byte, every other channel message two.
int DataBytesOf(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Reads the events of one track; false with the fault described.
class TrackReader {
public:
  TrackReader(uint32_t track, const uint8_t* data, size_t size) : m_track(track), m_reader(data, size) {}

  bool Read(std::vector<TrackEvent>& events, std::vector<TempoChange>& tempos, uint64_t& endTick);
  const std::string& Fault() const { return m_fault; }

private:
  bool Fail(const std::string& fault);
  bool ReadVariableLength(uint32_t& value);
  // A meta event; ended is set by the end of the track.
  bool ReadMeta(uint64_t tick, std::vector<TempoChange>& tempos, bool& ended);

  uint32_t m_track;
  ByteReader m_reader;
  std::string m_fault;
};

bool TrackReader::Fail(const std::string& fault) {
  m_fault =
      "track " + std::to_string(m_track) + ", byte " + std::to_string(m_reader.Position()) + ": " + fault;
  return false;
}

// Each byte gives 7 bits, high bit set while more follow: 0x81 0x00 gives 128.
bool TrackReader::ReadVariableLength(uint32_t& value) {
  value = 0;
  for (int i = 0; i < kMaxVariableLengthBytes; ++i) {
    uint8_t byte = 0;
    if (!m_reader.ReadU8(byte)) {
      return Fail("the track ends inside a number");
    }
    value = value << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      return true;
    }
  }
  return Fail("a number longer than four bytes");
}

bool TrackReader::ReadMeta(uint64_t tick, std::vector<TempoChange>& tempos, bool& ended) {
  uint8_t type = 0;
  uint32_t length = 0;
  if (!m_reader.ReadU8(type)) {
    return Fail("a meta event is cut short");
  }
  if (!ReadVariableLength(length)) {
    return false;
  }
  // Checked before the body is read, so the tempo read and the skip below stay inside the track.
  if (length > m_reader.Remaining()) {
    return Fail("a meta event of " + std::to_string(length) + " bytes runs past the end of the track");
  }
  if (type == kMetaTempo) {
    uint32_t micros = 0;
    if (length != 3) {
      return Fail("a tempo event of " + std::to_string(length) + " bytes");
    }
    ReadBigEndian(m_reader, 3, micros);
    if (micros == 0) {
      return Fail("a tempo of 0");
    }
    tempos.push_back(TempoChange{tick, micros});
    return true;
  }
  // Meta events other than tempo are skipped; end-of-track stops the track even if bytes follow
  // it.
  ended = type == kMetaEndOfTrack;
  m_reader.Skip(length);
  return true;
}

bool TrackReader::Read(std::vector<TrackEvent>& events, std::vector<TempoChange>& tempos, uint64_t& endTick) {
  uint64_t tick = 0;
  // Kept over meta and system-exclusive events too, which some writers rely on.
  uint8_t runningStatus = 0;
  bool ended = false;
  // A track without an end-of-track event ends with its bytes.
  while (!ended && !m_reader.AtEnd()) {
    uint32_t delta = 0;
    uint8_t byte = 0;
    if (!ReadVariableLength(delta)) {
      return false;
    }
    tick += delta;
    if (!m_reader.ReadU8(byte)) {
      return Fail("the track ends after a delta time");
    }
    if (byte == kMetaStatus) {
      if (!ReadMeta(tick, tempos, ended)) {
        return false;
      }
      continue;
    }
    if (byte == kSysExStatus || byte == kSysExContinuation) {
      uint32_t length = 0;
      if (!ReadVariableLength(length)) {
        return false;
      }
      if (!m_reader.Skip(length)) {
        return Fail("a system-exclusive event of " + std::to_string(length) +
                    " bytes runs past the end of the track");
      }
      continue;
    }
    if (byte > kSysExStatus) {
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X", byte);
      return Fail(std::string("status ") + text + " does not belong in a file");
    }
    TrackEvent event;
    event.tick = tick;
    uint8_t data[2] = {0, 0};
    int have = 0;
    // Running status: a data byte where a status belongs reuses the last channel status and counts
    // as the first data byte.
    if (byte < 0x80) {
      if (runningStatus == 0) {
        return Fail("a data byte without a status");
      }
      data[have++] = byte;
      event.status = runningStatus;
    } else {
      event.status = byte;
      runningStatus = byte;
    }
    for (; have < DataBytesOf(event.status); ++have) {
      if (!m_reader.ReadU8(data[have])) {
        return Fail("a channel message is cut short");
      }
      if (data[have] >= 0x80) {
        return Fail("a status byte where a data byte belongs");
      }
    }
    event.data1 = data[0];
    event.data2 = data[1];
    events.push_back(event);
  }
  // The tick of the last event, end-of-track included, so that event's delta time lengthens the
  // song.
  endTick = tick;
  return true;
}

// Ticks to seconds: by the tempo changes, or at a fixed rate for SMPTE divisions.
class TickClock {
public:
  // Exactly one of the two rates is above 0: ticks per quarter for metrical divisions, ticks per
  // second for SMPTE ones.
  TickClock(double ticksPerQuarter, double smpteTicksPerSecond, std::vector<TempoChange> tempos)
      : m_ticksPerQuarter(ticksPerQuarter),
        m_smpteTicksPerSecond(smpteTicksPerSecond),
        m_tempos(std::move(tempos)) {
    // Stable, so tempo changes on one tick keep file order; the loop in Seconds applies all of
    // them, and the last one wins.
    std::stable_sort(m_tempos.begin(), m_tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  }

  // Asked for ticks in rising order, it walks the tempo changes once.
  double Seconds(uint64_t tick) {
    if (m_smpteTicksPerSecond > 0) {
      return static_cast<double>(tick) / m_smpteTicksPerSecond;
    }
    // A tick before the current segment restarts the walk at tick 0 with the default tempo, which
    // happens after the song's end tick is asked first.
    if (tick < m_segmentTick) {
      m_next = 0;
      m_segmentTick = 0;
      m_segmentSeconds = 0;
      m_micros = kDefaultMicrosPerQuarter;
    }
    // Example: 480 ticks per quarter and a tempo of 250000 at tick 960; tick 1440 gives 960 ×
    // 500000 / 480e6 = 1.0 s plus 480 × 250000 / 480e6 = 0.25 s, so 1.25 s.
    while (m_next < m_tempos.size() && m_tempos[m_next].tick <= tick) {
      m_segmentSeconds += SegmentSeconds(m_tempos[m_next].tick);
      m_segmentTick = m_tempos[m_next].tick;
      m_micros = m_tempos[m_next].microsPerQuarter;
      ++m_next;
    }
    return m_segmentSeconds + SegmentSeconds(tick);
  }

private:
  double SegmentSeconds(uint64_t tick) const {
    return static_cast<double>(tick - m_segmentTick) * m_micros / (1e6 * m_ticksPerQuarter);
  }

  double m_ticksPerQuarter;
  double m_smpteTicksPerSecond;
  std::vector<TempoChange> m_tempos;
  size_t m_next = 0;
  uint64_t m_segmentTick = 0;
  double m_segmentSeconds = 0;
  uint32_t m_micros = kDefaultMicrosPerQuarter;
};

AudioResult Refuse(const std::string& fault, AudioResult result = AudioResult::kFileBad) {
  LogMessage("MIDI file refused: %s", fault.c_str());
  return result;
}

}  // namespace

bool IsMidiFile(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "MThd", 4) == 0; }

AudioResult ReadMidiFile(const uint8_t* data, size_t size, MidiSong& song) {
  song = MidiSong();
  if (!IsMidiFile(data, size)) {
    return Refuse("it does not begin with MThd", AudioResult::kFormat);
  }
  ByteReader file(data, size);
  file.Skip(4);
  uint32_t headerLength = 0;
  uint32_t format = 0;
  uint32_t trackCount = 0;
  uint32_t division = 0;
  // A length of at least 6 inside the file also guarantees the three header reads below succeed.
  if (!ReadBigEndian(file, 4, headerLength) || headerLength < kHeaderMinLength ||
      headerLength > file.Remaining()) {
    return Refuse("the header chunk is cut short or runs past the end of the file");
  }
  ReadBigEndian(file, 2, format);
  ReadBigEndian(file, 2, trackCount);
  ReadBigEndian(file, 2, division);
  file.Skip(headerLength - kHeaderMinLength);
  if (format == 2) {
    return Refuse("format 2 (independent songs) is not played", AudioResult::kFormat);
  }
  if (format > 2) {
    return Refuse("format " + std::to_string(format));
  }
  // Format 0 holds exactly one track; format 1 holds any number from one up.
  if (trackCount == 0 || (format == 0 && trackCount != 1)) {
    return Refuse("format " + std::to_string(format) + " with " + std::to_string(trackCount) + " tracks");
  }
  double ticksPerQuarter = 0;
  double smpteTicksPerSecond = 0;
  // The high byte is minus the frames per second in two's complement and the low byte is ticks per
  // frame: 0xE728 gives 25 × 40 = 1000 ticks a second. 29 stands for 30000/1001 frames a second.
  if ((division & 0x8000) != 0) {
    const int framesPerSecond = 256 - static_cast<int>(division >> 8);
    const uint32_t ticksPerFrame = division & 0xFF;
    if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) ||
        ticksPerFrame == 0) {
      return Refuse("SMPTE division of " + std::to_string(framesPerSecond) + " frames a second and " +
                    std::to_string(ticksPerFrame) + " ticks a frame");
    }
    smpteTicksPerSecond = (framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond) * ticksPerFrame;
  } else if (division == 0) {
    return Refuse("a division of 0 ticks per quarter note");
  } else {
    ticksPerQuarter = division;
  }

  std::vector<TrackEvent> events;
  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;
  uint32_t tracksRead = 0;
  // Chunks other than "MTrk" are skipped and not counted; running out of file ends the loop, and
  // the count check below refuses it.
  while (tracksRead < trackCount && !file.AtEnd()) {
    uint32_t id = 0;
    uint32_t length = 0;
    if (!(file.ReadRaw(&id, 4) && ReadBigEndian(file, 4, length))) {
      return Refuse("a chunk header is cut short after track " + std::to_string(tracksRead));
    }
    const bool isTrack = std::memcmp(&id, "MTrk", 4) == 0;
    if (length > file.Remaining()) {
      return Refuse((isTrack ? "track " + std::to_string(tracksRead) : std::string("a chunk")) +
                    " announces " + std::to_string(length) + " bytes where " +
                    std::to_string(file.Remaining()) + " are left");
    }
    // The track is read in place from the caller's bytes, bounded by the length just checked
    // against what remains.
    const uint8_t* body = data + file.Position();
    file.Skip(length);
    if (!isTrack) {
      continue;
    }
    TrackReader track(tracksRead, body, length);
    uint64_t trackEnd = 0;
    if (!track.Read(events, tempos, trackEnd)) {
      return Refuse(track.Fault());
    }
    endTick = std::max(endTick, trackEnd);
    ++tracksRead;
  }
  if (tracksRead < trackCount) {
    return Refuse("the header announces " + std::to_string(trackCount) + " tracks, the file holds " +
                  std::to_string(tracksRead));
  }

  // Stable, so on a shared tick earlier tracks' events come first and each track keeps its own
  // order.
  std::stable_sort(events.begin(), events.end(),
                   [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
  TickClock clock(ticksPerQuarter, smpteTicksPerSecond, std::move(tempos));
  // The length is the time of the largest end tick of any track; the negated test also refuses a
  // result that is not a number.
  const double length = clock.Seconds(endTick);
  if (!(length <= kMaxMidiSongSeconds)) {
    return Refuse("the song lasts " + std::to_string(static_cast<int64_t>(length)) + " seconds");
  }
  song.events.reserve(events.size());
  for (const TrackEvent& event : events) {
    // The events rise in tick order, so after the reset on the first one the clock walks the tempo
    // changes once.
    song.events.push_back(MidiEvent{clock.Seconds(event.tick), event.status, event.data1, event.data2});
  }
  song.lengthSeconds = length;
  return AudioResult::kOk;
}
