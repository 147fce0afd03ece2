/*
 * Builds DLS banks and MIDI songs in memory with the project's writers, plays them through the
 * MIDI decoder and measures what comes out. A bank goes from ToneBank through EncodeDlsBank and
 * DlsBank::Read in ReadBank, and then into OpenMidiDecoder in OpenSong. RenderSong reads
 * interleaved stereo frames from that decoder. SideOf picks one channel, which the pitch,
 * loudness, peak, step and onset measures then take. Setup failures appear as gtest expectations
 * and do not stop the test, so a failed open renders as zeros.
 */
#include "support/SynthFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/engine/MidiDecoder.h"

namespace {

// 44100 / 100 gives a 441 Hz tone, and 4400 samples hold exactly 44 periods.
constexpr uint32_t kToneRate = 44100;
constexpr uint32_t kTonePeriod = 100;
constexpr uint32_t kToneSamples = 4400;

}  // namespace

std::vector<int16_t> SineWave(uint32_t samples, uint32_t period, int16_t amplitude) {
  std::vector<int16_t> wave(samples);
  for (uint32_t i = 0; i < samples; ++i) {
    // i % period keeps the phase inside one period. With period 100, sample 25 is sin(π/2) and so
    // gives the full amplitude.
    wave[i] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(6.283185307179586 * (i % period) / period)));
  }
  return wave;
}

DlsRegionToWrite LoopedRegion(uint32_t wave, uint32_t waveSamples, uint16_t unityNote,
                              std::vector<DlsConnectionToWrite> connections) {
  DlsRegionToWrite region;
  region.wave = wave;
  region.unityNote = unityNote;
  region.loops = true;
  region.loopLength = waveSamples;
  region.connections = std::move(connections);
  return region;
}

DlsBankToWrite ToneBank(std::vector<DlsConnectionToWrite> connections) {
  DlsBankToWrite bank;
  // Sixteen bits per sample.
  bank.waves.push_back(DlsWaveToWrite{SineWave(kToneSamples, kTonePeriod, 16000), kToneRate, 16});
  DlsInstrumentToWrite instrument;
  // Wave 0 is the sine pushed just above, and it is looped over its full length.
  instrument.regions.push_back(LoopedRegion(0, kToneSamples, 69, std::move(connections)));
  bank.instruments.push_back(instrument);
  return bank;
}

std::shared_ptr<const DlsBank> ReadBank(const DlsBankToWrite& written) {
  const std::vector<uint8_t> bytes = EncodeDlsBank(written);
  std::shared_ptr<const DlsBank> bank;
  // EXPECT rather than ASSERT, so on failure the test goes on with a null bank.
  EXPECT_EQ(DlsBank::Read(bytes.data(), bytes.size(), bank), AudioResult::kOk);
  return bank;
}

std::vector<uint8_t> Song(const MidiTrackWriter& track) {
  return EncodeMidiFile(0, kSongTicksPerQuarter, {track});
}

std::unique_ptr<SoundDecoder> OpenSong(const std::vector<uint8_t>& song, const DlsBankToWrite& bank) {
  std::unique_ptr<SoundDecoder> decoder;
  EXPECT_EQ(OpenMidiDecoder(song.data(), song.size(), ReadBank(bank), kSynthTestRate, decoder),
            AudioResult::kOk);
  return decoder;
}

std::vector<int16_t> RenderSong(const std::vector<uint8_t>& song, const DlsBankToWrite& bank,
                                uint32_t frames) {
  // Two samples per frame, all starting at zero.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  const std::unique_ptr<SoundDecoder> decoder = OpenSong(song, bank);
  if (decoder != nullptr) {
    // Shrinks to the frames Read returned. When no decoder opened, the buffer keeps its full
    // length of silence.
    out.resize(2 * static_cast<size_t>(decoder->Read(out.data(), frames)));
  }
  return out;
}

std::vector<int16_t> SideOf(const std::vector<int16_t>& stereo, int side, size_t first, size_t count) {
  std::vector<int16_t> out;
  // Stops at the first frame whose pair of samples is not all there, so the result can hold fewer
  // than count samples.
  for (size_t i = first; i < first + count && 2 * i + 1 < stereo.size(); ++i) {
    out.push_back(stereo[2 * i + side]);
  }
  return out;
}

double FrequencyOf(const std::vector<int16_t>& samples, int32_t rate) {
  // Between the first and the last rising crossing lie whole periods.
  size_t first = 0;
  size_t last = 0;
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // A rising crossing goes from a negative sample to one at zero or above.
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      first = crossings == 0 ? i : first;
      last = i;
      ++crossings;
    }
  }
  // Fewer than two crossings gives 0. For example, crossings at 10, 119 and 228 span two periods
  // in 218 samples, which at 48000 is about 440.4 Hz.
  return crossings < 2 ? 0 : (crossings - 1) * static_cast<double>(rate) / (last - first);
}

double RmsOf(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t sample : samples) {
    // Squared in double, so no sum overflows.
    sum += static_cast<double>(sample) * sample;
  }
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

int PeakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t sample : samples) {
    // The sample is widened to int first, so -32768 counts as 32768.
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

int SteepestStep(const std::vector<int16_t>& samples) {
  int steepest = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // The difference is taken in int, so a jump from -32768 to 32767 gives 65535.
    steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
  }
  return steepest;
}

size_t FirstFrameAbove(const std::vector<int16_t>& stereo, int level) {
  for (size_t i = 0; i < stereo.size(); ++i) {
    if (std::abs(static_cast<int>(stereo[i])) > level) {
      // Halving the interleaved index gives the frame, whichever channel crossed the level.
      return i / 2;
    }
  }
  return stereo.size() / 2;
}
