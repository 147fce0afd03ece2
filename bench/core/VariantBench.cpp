/*
 * Times three Variant operations: setting and reading a float that has one change listener,
 * building the byte form of a seven-item VariantList by hand, and reading that form back with
 * VariantList::ReadFromBytes. The decode benchmark builds its input once, before its timed loop,
 * with the same EncodeSevenItems that the encode benchmark times, so both work on identical bytes.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/VariantList.h"

namespace {

void BM_VariantSetAndGetWithListener(benchmark::State& state) {
  Variant value;
  int heard = 0;
  // With a listener connected, every SetFloat also goes through the change signal.
  value.ChangeSignal().connect([&heard](Variant*) { ++heard; });
  float next = 0.0f;
  for (auto _ : state) {
    value.SetFloat(next);
    // A new value each pass, so no set stores the same float as the one before.
    next += 1.0f;
    benchmark::DoNotOptimize(value.GetFloat());
  }
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_VariantSetAndGetWithListener);

// The byte encoding of a list with all seven items set, as a game packet carries it.
std::vector<uint8_t> EncodeSevenItems() {
  // The first byte is the item count.
  std::vector<uint8_t> bytes = {7};
  auto put = [&bytes](const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  const float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
  const uint32_t number = 0xFFCC00FF;
  const char text[] = "OnConsoleMessage";
  const uint32_t textLength = sizeof text - 1;
  const uint8_t fixedKinds[] = {VARIANT_FLOAT,  VARIANT_VEC2, VARIANT_VEC3,
                                VARIANT_UINT32, VARIANT_RECT, VARIANT_INT32};
  for (uint8_t index = 0; index < 6; ++index) {
    const uint8_t kind = fixedKinds[index];
    // Each item is its index byte, its kind byte, then its payload.
    bytes.insert(bytes.end(), {index, kind});
    if (kind == VARIANT_UINT32 || kind == VARIANT_INT32) {
      put(&number, sizeof number);
    } else {
      // Takes the first VariantKindSize(kind) bytes of the four floats, so no kind here may need
      // more than 16 bytes.
      put(floats, VariantKindSize(kind));
    }
  }
  // The text item: a uint32 length, then the characters without the terminating zero, which
  // textLength leaves out.
  bytes.insert(bytes.end(), {6, VARIANT_TEXT});
  put(&textLength, sizeof textLength);
  put(text, textLength);
  return bytes;
}

void BM_VariantListEncodeSevenItems(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeSevenItems());
  }
}
BENCHMARK(BM_VariantListEncodeSevenItems);

void BM_VariantListDecodeSevenItems(benchmark::State& state) {
  const std::vector<uint8_t> bytes = EncodeSevenItems();
  for (auto _ : state) {
    VariantList list;
    size_t consumed = 0;
    benchmark::DoNotOptimize(list.ReadFromBytes(bytes.data(), bytes.size(), consumed));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_VariantListDecodeSevenItems);

}  // namespace
