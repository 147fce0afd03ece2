#pragma once

#include <cstdint>

// MT19937 with the multiplier-69069 seeding of its first reference implementation, for code
// that needs a sequence reproducible from a seed or independent of the shared generator.
class MersenneTwister {
public:
  static constexpr uint32_t kDefaultSeed = 4357;

  // Unseeded: the first draw seeds with kDefaultSeed.
  MersenneTwister() = default;

  void Seed(uint32_t seed);
  // The next tempered value modulo n; 0 for n == 0 without advancing.
  uint32_t NextBelow(uint32_t n);
  // min + NextBelow(max - min): min to max - 1; min when they are equal.
  uint32_t NextInRange(uint32_t min, uint32_t max);

  uint32_t GetSeed() const { return m_seed; }

private:
  static constexpr int kStateSize = 624;
  static constexpr int kUnseeded = kStateSize + 1;

  uint32_t NextWord();
  void Regenerate();

  uint32_t m_seed = 1;
  uint32_t m_state[kStateSize] = {};
  int32_t m_index = kUnseeded;
};
