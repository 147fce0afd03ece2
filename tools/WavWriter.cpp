// Writes a mono 16-bit WAV file of plucked sine notes, one after the other.
//   corvel_wav_writer <output.wav> <sample rate> <amplitude 0..1> <hertz:milliseconds>...
// Each note rises over 2 ms and falls linearly to silence at its end; a note of 0 Hz is a rest.
// The build makes the framework's sounds (the button click) and the sample program's music
// with it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToolOutput.h"
#include "audio/engine/WavFile.h"

namespace {

constexpr double kAttackMs = 2;
constexpr double kTwoPi = 6.283185307179586;

struct Note {
  double hertz = 0;
  double milliseconds = 0;
};

bool ParseNote(const std::string& text, Note& note) {
  char* end = nullptr;
  note.hertz = std::strtod(text.c_str(), &end);
  if (*end != ':') {
    return false;
  }
  note.milliseconds = std::strtod(end + 1, &end);
  return *end == '\0' && note.hertz >= 0 && note.milliseconds > 0;
}

void AppendNote(const Note& note, int32_t sampleRate, double amplitude, std::vector<int16_t>& samples) {
  const size_t frames = static_cast<size_t>(note.milliseconds * sampleRate / 1000);
  const double attackFrames = kAttackMs * sampleRate / 1000;
  for (size_t i = 0; i < frames; ++i) {
    const double envelope = std::min(i / attackFrames, 1.0) * (1.0 - static_cast<double>(i) / frames);
    const double wave = std::sin(kTwoPi * note.hertz * i / sampleRate);
    samples.push_back(static_cast<int16_t>(std::lround(32767 * amplitude * envelope * wave)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: corvel_wav_writer <output.wav> <rate> <amplitude> <hertz:ms>...\n");
    return 2;
  }
  const int32_t sampleRate = std::atoi(argv[2]);
  const double amplitude = std::atof(argv[3]);
  if (sampleRate < kMinSoundSampleRate || sampleRate > kMaxSoundSampleRate ||
      !(amplitude > 0 && amplitude <= 1)) {
    std::fprintf(stderr, "corvel_wav_writer: bad rate %s or amplitude %s\n", argv[2], argv[3]);
    return 2;
  }
  std::vector<int16_t> samples;
  for (int i = 4; i < argc; ++i) {
    Note note;
    if (!ParseNote(argv[i], note)) {
      std::fprintf(stderr, "corvel_wav_writer: bad note %s (hertz:milliseconds)\n", argv[i]);
      return 2;
    }
    AppendNote(note, sampleRate, amplitude, samples);
  }
  const std::vector<uint8_t> file =
      EncodeWav(samples.data(), static_cast<uint32_t>(samples.size()), 1, sampleRate);
  return WriteToolOutput("corvel_wav_writer", argv[1], file) ? 0 : 1;
}
