// Rendering a MIDI song of 32 sounding notes through a DLS bank, per output frame, as the audio
// engine reads it (float mix to 16-bit stereo). The yardstick in the same run is
// BM_Mix32Channels_Mixer (MixerBench.cpp): the mixer playing 32 plain channels of sounds of the
// same length, into the same 1024-frame stereo buffers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DlsWriter.h"
#include "MidiWriter.h"
#include "audio/engine/MidiDecoder.h"

namespace {

constexpr int kVoices = 32;
constexpr uint32_t kBufferFrames = 1024;
constexpr int32_t kOutputRate = 48000;
constexpr uint32_t kWaveFrames = 48000;

// One looped instrument whose wave is a second of a tone at 44100 Hz, as long as the mixer's
// sounds, so that every voice resamples.
std::shared_ptr<const DlsBank> ToneBank() {
  DlsWaveToWrite wave;
  wave.sampleRate = 44100;
  for (uint32_t i = 0; i < kWaveFrames; ++i) {
    wave.samples.push_back(static_cast<int16_t>(std::lround(900 * std::sin(i * 0.01))));
  }
  DlsRegionToWrite region;
  region.unityNote = 64;
  region.loops = true;
  region.loopLength = kWaveFrames;
  DlsInstrumentToWrite instrument;
  instrument.regions.push_back(region);
  DlsBankToWrite written;
  written.waves.push_back(wave);
  written.instruments.push_back(instrument);
  const std::vector<uint8_t> bytes = EncodeDlsBank(written);
  std::shared_ptr<const DlsBank> bank;
  DlsBank::Read(bytes.data(), bytes.size(), bank);
  return bank;
}

void BM_Render32Voices_MidiSynth(benchmark::State& state) {
  // 32 keys held for about half an hour, two to a channel.
  MidiTrackWriter track;
  for (int i = 0; i < kVoices; ++i) {
    const uint8_t channel = static_cast<uint8_t>(i / 2 >= 9 ? i / 2 + 1 : i / 2);
    track.Note(0, channel, static_cast<uint8_t>(48 + i), 100, 1800 * 960);
  }
  const std::vector<uint8_t> song = EncodeMidiFile(0, 480, {track});
  std::unique_ptr<SoundDecoder> decoder;
  OpenMidiDecoder(song.data(), song.size(), ToneBank(), kOutputRate, decoder);
  std::vector<int16_t> out(kBufferFrames * 2);
  decoder->Read(out.data(), kBufferFrames);
  for (auto _ : state) {
    decoder->Read(out.data(), kBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBufferFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Render32Voices_MidiSynth);

}  // namespace
