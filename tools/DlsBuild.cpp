// Builds a DLS bank from WAV files (mono, 8- or 16-bit PCM); the build makes the sample
// program's bank and the tests' with it. Host build only.
//   corvel_dls_build <output.dls> <sound>...
// Each sound is a list of settings, "wave=<file.wav>,program=<0-127>" or "wave=<file.wav>,drum",
// with optional "keys=<low>-<high>" (0-127 by default), "unity=<key>" (60), "loop=<start>+<length>"
// in samples, and "release=<milliseconds>". A program sound is an instrument of one region over
// its keys; the drum sounds are the regions of one drum kit (program 0).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DlsWriter.h"
#include "ToolOutput.h"
#include "audio/engine/WavFile.h"

namespace {

constexpr int kMaxMidiValue = 127;

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// "a-b" or "a+b" into two numbers.
bool ParsePair(const std::string& text, char separator, long high, long& first, long& second) {
  const size_t at = text.find(separator);
  return at != std::string::npos && ParseNumber(text.substr(0, at), 0, high, first) &&
         ParseNumber(text.substr(at + 1), 0, high, second);
}

bool ReadWave(const std::string& path, DlsWaveToWrite& wave) {
  std::ifstream input(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  std::unique_ptr<SoundDecoder> decoder;
  if (!input || OpenWavDecoder(bytes.data(), bytes.size(), decoder) != AudioResult::kOk ||
      decoder->GetChannels() != 1) {
    std::fprintf(stderr, "corvel_dls_build: %s is not a mono WAV file\n", path.c_str());
    return false;
  }
  wave.sampleRate = decoder->GetSampleRate();
  wave.samples.resize(decoder->GetLengthFrames());
  wave.samples.resize(decoder->Read(wave.samples.data(), decoder->GetLengthFrames()));
  return true;
}

// Adds one sound to the bank; false, with a message, for a bad description.
bool AddSound(const std::string& description, DlsBankToWrite& bank) {
  std::map<std::string, std::string> settings;
  std::stringstream items(description);
  for (std::string item; std::getline(items, item, ',');) {
    const size_t equals = item.find('=');
    settings[item.substr(0, equals)] = equals == std::string::npos ? "" : item.substr(equals + 1);
  }
  DlsRegionToWrite region;
  long program = 0;
  long low = 0;
  long high = kMaxMidiValue;
  long unity = 60;
  long first = 0;
  long second = 0;
  long releaseMs = 0;
  const bool drum = settings.count("drum") != 0;
  bool good =
      settings.count("wave") != 0 && (drum || ParseNumber(settings["program"], 0, kMaxMidiValue, program));
  if (settings.count("keys") != 0) {
    good = good && ParsePair(settings["keys"], '-', kMaxMidiValue, low, high) && low <= high;
  }
  if (settings.count("unity") != 0) {
    good = good && ParseNumber(settings["unity"], 0, kMaxMidiValue, unity);
  }
  if (settings.count("loop") != 0) {
    good = good && ParsePair(settings["loop"], '+', INT32_MAX, first, second);
    region.loops = true;
    region.loopStart = static_cast<uint32_t>(first);
    region.loopLength = static_cast<uint32_t>(second);
  }
  if (settings.count("release") != 0) {
    good = good && ParseNumber(settings["release"], 0, 100000, releaseMs);
    region.connections = DlsEnvelopeConnections(0, 0, 1, releaseMs / 1000.0);
  }
  if (!good) {
    std::fprintf(stderr, "corvel_dls_build: bad sound %s\n", description.c_str());
    return false;
  }
  DlsWaveToWrite wave;
  if (!ReadWave(settings["wave"], wave)) {
    return false;
  }
  if (region.loops && region.loopStart + static_cast<uint64_t>(region.loopLength) > wave.samples.size()) {
    std::fprintf(stderr, "corvel_dls_build: the loop of %s lies outside its wave\n", description.c_str());
    return false;
  }
  region.keyLow = static_cast<uint16_t>(low);
  region.keyHigh = static_cast<uint16_t>(high);
  region.unityNote = static_cast<uint16_t>(unity);
  region.wave = static_cast<uint32_t>(bank.waves.size());
  bank.waves.push_back(std::move(wave));
  if (!drum) {
    DlsInstrumentToWrite instrument;
    instrument.program = static_cast<uint8_t>(program);
    instrument.regions.push_back(region);
    bank.instruments.push_back(instrument);
    return true;
  }
  for (DlsInstrumentToWrite& instrument : bank.instruments) {
    if (instrument.drums) {
      instrument.regions.push_back(region);
      return true;
    }
  }
  DlsInstrumentToWrite kit;
  kit.drums = true;
  kit.regions.push_back(region);
  bank.instruments.push_back(kit);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: corvel_dls_build <output.dls> wave=<file.wav>,program=<n>|drum[,...]...\n");
    return 2;
  }
  DlsBankToWrite bank;
  for (int i = 2; i < argc; ++i) {
    if (!AddSound(argv[i], bank)) {
      return 2;
    }
  }
  return WriteToolOutput("corvel_dls_build", argv[1], EncodeDlsBank(bank)) ? 0 : 1;
}
