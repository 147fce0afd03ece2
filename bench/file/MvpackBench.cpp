// Unpacking a 16 MiB MVPACK container against zlib's own one-call inflate of the same stream,
// each into a freshly allocated buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/MersenneTwister.h"
#include "file/Mvpack.h"

namespace {

// 16 << 20 is 16,777,216 bytes.
constexpr size_t kUnpackedSize = 16u << 20;

// Text-like data from a small vocabulary: it packs about as well as the game's data files.
std::vector<uint8_t> SampleData() {
  static const char* const kWords[] = {"tile ",   "world ", "item ", "0.25 ",
                                       "avatar ", "door\n", "255 ",  "lock "};
  MersenneTwister twister;
  twister.Seed(2024);
  std::vector<uint8_t> data;
  // The last word can run past the target by up to six bytes ("avatar " is seven long) before the
  // resize trims it, so the extra 16 keeps the vector from reallocating.
  data.reserve(kUnpackedSize + 16);
  while (data.size() < kUnpackedSize) {
    const char* word = kWords[twister.NextBelow(8)];
    data.insert(data.end(), word, word + std::strlen(word));
  }
  data.resize(kUnpackedSize);
  return data;
}

// Built once and shared: the raw zlib stream for uncompress and the same stream wrapped as an
// MVPACK container.
struct Fixture {
  Fixture() {
    const std::vector<uint8_t> data = SampleData();
    // compressBound gives the worst case; compress2 writes the real size back, and the next resize
    // shrinks to it.
    uLongf streamSize = compressBound(data.size());
    stream.resize(streamSize);
    compress2(stream.data(), &streamSize, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
    stream.resize(streamSize);
    // A zero-filled header of kMvpackHeaderSize bytes: "MVPACK" in the first six, then at offset 8
    // the packed and unpacked sizes as two uint32 in host byte order, with the stream after it.
    container.assign(kMvpackHeaderSize, 0);
    std::memcpy(container.data(), "MVPACK", 6);
    const uint32_t sizes[2] = {static_cast<uint32_t>(streamSize), static_cast<uint32_t>(kUnpackedSize)};
    std::memcpy(container.data() + 8, sizes, sizeof sizes);
    container.insert(container.end(), stream.begin(), stream.end());
  }

  std::vector<uint8_t> stream;
  std::vector<uint8_t> container;
};

const Fixture& SharedFixture() {
  // A function-local static, so the compression runs once, before either timed loop.
  static const Fixture fixture;
  return fixture;
}

void BM_Unpack16MiB_Mvpack(benchmark::State& state) {
  const Fixture& fixture = SharedFixture();
  for (auto _ : state) {
    int32_t size = 0;
    // MvpackUnpack allocates the output itself; null means unpacking failed.
    std::unique_ptr<uint8_t[]> unpacked =
        MvpackUnpack(fixture.container.data(), fixture.container.size(), &size);
    if (unpacked == nullptr) {
      state.SkipWithError("unpacking failed");
      break;
    }
    benchmark::DoNotOptimize(unpacked.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUnpackedSize));
}
BENCHMARK(BM_Unpack16MiB_Mvpack)->Unit(benchmark::kMillisecond);

void BM_Unpack16MiB_ZlibUncompress(benchmark::State& state) {
  const Fixture& fixture = SharedFixture();
  for (auto _ : state) {
    // Allocated fresh each pass to match MvpackUnpack's own allocation.
    std::unique_ptr<uint8_t[]> unpacked(new uint8_t[kUnpackedSize + 1]);
    // uncompress reads this as the buffer's capacity and writes back the size it produced.
    uLongf size = kUnpackedSize;
    if (uncompress(unpacked.get(), &size, fixture.stream.data(), fixture.stream.size()) != Z_OK) {
      state.SkipWithError("uncompress failed");
      break;
    }
    benchmark::DoNotOptimize(unpacked.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUnpackedSize));
}
BENCHMARK(BM_Unpack16MiB_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
