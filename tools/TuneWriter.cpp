// Writes a Standard MIDI File (format 0, 480 ticks per quarter note) from a tune in text; the
// build makes the sample program's music with it. Host build only.
//   corvel_tune_writer <tune.txt> <output.mid>
// The tune has one statement a line; "#" begins a comment. Channels count from 1 (10 is drums),
// times are in sixteenth notes:
//   tempo <beats per minute>
//   program <channel> <program>
//   controller <channel> <controller> <value>
//   line <channel> <velocity> <key>:<length>...   notes one after another from the start; the
//                                                 key "-" is a rest
//   length <sixteenths>                           where the song ends (by default after its
//                                                 last note)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MidiWriter.h"
#include "ToolOutput.h"

namespace {

constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kTicksPerSixteenth = kTicksPerQuarter / 4;

bool ReadNumber(std::istringstream& words, long low, long high, long& value) {
  std::string word;
  char* end = nullptr;
  if (!(words >> word)) {
    return false;
  }
  value = std::strtol(word.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

// The notes of a "line" statement after its channel and velocity.
bool ReadLine(std::istringstream& words, uint8_t channel, uint8_t velocity, MidiTrackWriter& track) {
  uint32_t tick = 0;
  for (std::string note; words >> note;) {
    const size_t colon = note.find(':');
    char* stop = nullptr;
    const long length = colon == std::string::npos ? 0 : std::strtol(note.c_str() + colon + 1, &stop, 10);
    if (length <= 0 || *stop != '\0') {
      return false;
    }
    const std::string key = note.substr(0, colon);
    if (key != "-") {
      const long number = std::strtol(key.c_str(), &stop, 10);
      if (key.empty() || *stop != '\0' || number < 0 || number > 127) {
        return false;
      }
      track.Note(tick, channel, static_cast<uint8_t>(number), velocity,
                 static_cast<uint32_t>(length) * kTicksPerSixteenth);
    }
    tick += static_cast<uint32_t>(length) * kTicksPerSixteenth;
  }
  return true;
}

bool ReadStatement(const std::string& text, MidiTrackWriter& track) {
  std::istringstream words(text.substr(0, text.find('#')));
  std::string statement;
  if (!(words >> statement)) {
    return true;
  }
  long a = 0;
  long b = 0;
  long c = 0;
  if (statement == "tempo" && ReadNumber(words, 1, 1000, a)) {
    track.Tempo(0, static_cast<uint32_t>(60000000 / a));
    return true;
  }
  if (statement == "program" && ReadNumber(words, 1, 16, a) && ReadNumber(words, 0, 127, b)) {
    track.Program(0, static_cast<uint8_t>(a - 1), static_cast<uint8_t>(b));
    return true;
  }
  if (statement == "controller" && ReadNumber(words, 1, 16, a) && ReadNumber(words, 0, 127, b) &&
      ReadNumber(words, 0, 127, c)) {
    track.Controller(0, static_cast<uint8_t>(a - 1), static_cast<uint8_t>(b), static_cast<uint8_t>(c));
    return true;
  }
  if (statement == "line" && ReadNumber(words, 1, 16, a) && ReadNumber(words, 1, 127, b)) {
    return ReadLine(words, static_cast<uint8_t>(a - 1), static_cast<uint8_t>(b), track);
  }
  if (statement == "length" && ReadNumber(words, 1, 1 << 20, a)) {
    track.End(static_cast<uint32_t>(a) * kTicksPerSixteenth);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvel_tune_writer <tune.txt> <output.mid>\n");
    return 2;
  }
  std::ifstream tune(argv[1]);
  if (!tune) {
    std::fprintf(stderr, "corvel_tune_writer: cannot read %s\n", argv[1]);
    return 1;
  }
  MidiTrackWriter track;
  int number = 0;
  for (std::string line; std::getline(tune, line);) {
    ++number;
    if (!ReadStatement(line, track)) {
      std::fprintf(stderr, "%s:%d: cannot read \"%s\"\n", argv[1], number, line.c_str());
      return 2;
    }
  }
  return WriteToolOutput("corvel_tune_writer", argv[2], EncodeMidiFile(0, kTicksPerQuarter, {track})) ? 0 : 1;
}
