// MD5 of 64 MiB: the framework's digest against OpenSSL's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <openssl/evp.h>

#include "core/Md5.h"
#include "core/MersenneTwister.h"

namespace {

// 64 << 20 is 67,108,864 bytes, which still fits the int32_t that Md5Update is given below.
constexpr size_t kMessageSize = 64u << 20;

const std::vector<uint8_t>& Message() {
  // A function-local static, so the message is built once, outside any timed loop, and both
  // benchmarks hash the same bytes; the fixed seed 7 makes it the same on every run.
  static const std::vector<uint8_t> message = [] {
    MersenneTwister twister;
    twister.Seed(7);
    std::vector<uint8_t> bytes(kMessageSize);
    for (uint8_t& byte : bytes) {
      byte = static_cast<uint8_t>(twister.NextBelow(256));
    }
    return bytes;
  }();
  return message;
}

void BM_Md5Of64MiB_Corvel(benchmark::State& state) {
  const std::vector<uint8_t>& message = Message();
  uint8_t digest[16];
  for (auto _ : state) {
    // A fresh context each pass, so every iteration times a full init, update and final.
    Md5Context context;
    Md5Init(context);
    Md5Update(context, message.data(), static_cast<int32_t>(message.size()));
    Md5Final(context, digest);
    benchmark::DoNotOptimize(digest);
  }
  // Both digests must agree, or the comparison means nothing.
  uint8_t reference[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // OpenSSL's one-call digest is the reference; for MD5 it sets length to 16.
  EVP_Digest(message.data(), message.size(), reference, &length, EVP_md5(), nullptr);
  // Compares against the digest left by the last measured pass.
  if (length != 16 || std::memcmp(digest, reference, 16) != 0) {
    state.SkipWithError("the digests differ from OpenSSL's");
  }
  // Reported as bytes per second, so the two implementations compare as throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessageSize));
}
BENCHMARK(BM_Md5Of64MiB_Corvel)->Unit(benchmark::kMillisecond);

void BM_Md5Of64MiB_OpenSsl(benchmark::State& state) {
  const std::vector<uint8_t>& message = Message();
  // Sized EVP_MAX_MD_SIZE because EVP_Digest may write up to that many bytes.
  uint8_t digest[EVP_MAX_MD_SIZE];
  for (auto _ : state) {
    unsigned int length = 0;
    EVP_Digest(message.data(), message.size(), digest, &length, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessageSize));
}
BENCHMARK(BM_Md5Of64MiB_OpenSsl)->Unit(benchmark::kMillisecond);

}  // namespace
