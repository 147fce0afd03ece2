// Mixing 32 playing channels into a stereo buffer, per output frame, beside a plain loop that sums
// the same 32 buffers (no rate conversion, volume or pan) with the same clipping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/engine/Mixer.h"
#include "audio/engine/Sound.h"
#include "audio/engine/WavFile.h"

namespace {

constexpr int kChannels = 32;
constexpr uint32_t kBufferFrames = 1024;
constexpr int32_t kOutputRate = 48000;
constexpr size_t kSoundFrames = 48000;

// Channel i's sound: a tone of its own, quiet enough that 32 of them rarely clip.
std::vector<int16_t> Tone(int channel) {
  std::vector<int16_t> samples(kSoundFrames);
  for (size_t i = 0; i < kSoundFrames; ++i) {
    samples[i] = static_cast<int16_t>(std::lround(900 * std::sin(i * (0.01 + 0.003 * channel))));
  }
  return samples;
}

// Mixer::Mix of 32 looping channels of sounds at the rate given (48000: no rate conversion).
void BM_Mix32Channels_Mixer(benchmark::State& state) {
  const int32_t soundRate = static_cast<int32_t>(state.range(0));
  Mixer mixer;
  mixer.Reset(kChannels, kOutputRate);
  std::vector<std::unique_ptr<Sound>> sounds(kChannels);
  for (int i = 0; i < kChannels; ++i) {
    const std::vector<int16_t> tone = Tone(i);
    const std::vector<uint8_t> wav = EncodeWav(tone.data(), kSoundFrames, 1, soundRate);
    std::unique_ptr<uint8_t[]> file(new uint8_t[wav.size()]);
    std::memcpy(file.get(), wav.data(), wav.size());
    Sound::Create(std::move(file), wav.size(), kSoundLoopNormal, CreateSoundInfo(), sounds[i]);
    ChannelHandle channel;
    mixer.Play(sounds[i].get(), false, channel);
  }
  std::vector<int16_t> out(kBufferFrames * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), kBufferFrames, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBufferFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Channels_Mixer)->Arg(48000)->Arg(44100);

// The yardstick: the same 32 buffers summed frame by frame into both sides, clipped.
void BM_Mix32Channels_PlainSum(benchmark::State& state) {
  std::vector<std::vector<int16_t>> buffers;
  for (int i = 0; i < kChannels; ++i) {
    buffers.push_back(Tone(i));
  }
  std::vector<int16_t> out(kBufferFrames * 2);
  size_t position = 0;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < kBufferFrames; ++frame) {
      int32_t sum = 0;
      for (const std::vector<int16_t>& buffer : buffers) {
        sum += buffer[position + frame];
      }
      const int16_t sample = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
      out[2 * frame] = sample;
      out[2 * frame + 1] = sample;
    }
    position = (position + kBufferFrames) % (kSoundFrames - kBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBufferFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Channels_PlainSum);

}  // namespace
