// Refusing an MVPACK bomb, a container announcing the cap (512 MiB) whose stream inflates to
// 1 GiB of zeros, through MvpackUnpack with no loader's limit, against zlib inflating the same
// stream into one buffer of the cap and its spare byte: refusing should cost about that inflate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "file/Mvpack.h"

namespace {

constexpr uint32_t kAnnouncedSize = kMaxMvpackUnpackedSize;
constexpr size_t kInflatedSize = size_t{1} << 30;

// The container, its stream deflated in place after the header.
struct Bomb {
  Bomb() {
    // Zeros deflate about a thousandfold: twice that room is enough for the stream.
    container.assign(kMvpackHeaderSize + kInflatedSize / 500, 0);
    z_stream deflating = {};
    deflateInit(&deflating, Z_BEST_COMPRESSION);
    deflating.next_out = container.data() + kMvpackHeaderSize;
    deflating.avail_out = static_cast<uInt>(container.size() - kMvpackHeaderSize);
    const std::vector<uint8_t> zeros(size_t{1} << 20, 0);
    for (size_t left = kInflatedSize; left > 0; left -= zeros.size()) {
      deflating.next_in = const_cast<Bytef*>(zeros.data());
      deflating.avail_in = static_cast<uInt>(zeros.size());
      deflate(&deflating, left == zeros.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    const uint32_t sizes[2] = {static_cast<uint32_t>(deflating.total_out), kAnnouncedSize};
    deflateEnd(&deflating);
    container.resize(kMvpackHeaderSize + sizes[0]);
    std::memcpy(container.data(), "MVPACK", 6);
    std::memcpy(container.data() + 8, sizes, sizeof sizes);
  }

  const uint8_t* Stream() const { return container.data() + kMvpackHeaderSize; }
  uInt StreamSize() const { return static_cast<uInt>(container.size() - kMvpackHeaderSize); }

  std::vector<uint8_t> container;
};

// Made once, for both benchmarks: deflating 1 GiB takes a while.
const Bomb& TheBomb() {
  static const Bomb bomb;
  return bomb;
}

void BM_RefuseBomb_Mvpack(benchmark::State& state) {
  const std::vector<uint8_t>& container = TheBomb().container;
  bool refused = true;
  for (auto _ : state) {
    refused = refused && MvpackUnpack(container.data(), container.size(), nullptr) == nullptr;
  }
  if (!refused) {
    state.SkipWithError("the bomb unpacked");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAnnouncedSize));
}
BENCHMARK(BM_RefuseBomb_Mvpack)->Unit(benchmark::kMillisecond);

void BM_RefuseBomb_ZlibInflateIntoTheCap(benchmark::State& state) {
  const Bomb& bomb = TheBomb();
  bool filled = true;
  for (auto _ : state) {
    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t{kAnnouncedSize} + 1]);
    z_stream inflating = {};
    inflateInit(&inflating);
    inflating.next_in = const_cast<Bytef*>(bomb.Stream());
    inflating.avail_in = bomb.StreamSize();
    inflating.next_out = out.get();
    inflating.avail_out = kAnnouncedSize + 1;
    filled = filled && inflate(&inflating, Z_NO_FLUSH) == Z_OK && inflating.avail_out == 0;
    inflateEnd(&inflating);
    benchmark::DoNotOptimize(out.get());
  }
  if (!filled) {
    state.SkipWithError("the stream did not fill the cap");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAnnouncedSize));
}
BENCHMARK(BM_RefuseBomb_ZlibInflateIntoTheCap)->Unit(benchmark::kMillisecond);

}  // namespace
