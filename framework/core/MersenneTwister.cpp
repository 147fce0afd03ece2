/*
 * Generates MT19937 numbers. Seed fills the state by repeated multiplication. NextWord regenerates
 * all 624 words when they are used up and tempers each one. NextBelow reduces the result modulo n.
 */
#include "core/MersenneTwister.h"

namespace {

constexpr int kShift = 397;
constexpr uint32_t kTwistMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;

uint32_t Twist(uint32_t current, uint32_t next, uint32_t shifted) {
  // Joins the upper bit of the current word to the lower 31 bits of the next.
  const uint32_t y = (current & kUpperBit) | (next & kLowerBits);
  return shifted ^ (y >> 1) ^ ((y & 1u) ? kTwistMatrix : 0u);
}

}  // namespace

void MersenneTwister::Seed(uint32_t seed) {
  m_seed = seed;
  m_state[0] = seed;
  for (int i = 1; i < kStateSize; ++i) {
    m_state[i] = m_state[i - 1] * 69069u;
  }
  // An index past the end makes the first draw regenerate.
  m_index = kStateSize;
}

uint32_t MersenneTwister::NextBelow(uint32_t n) {
  if (n == 0) {
    return 0;
  }
  return NextWord() % n;
}

uint32_t MersenneTwister::NextInRange(uint32_t min, uint32_t max) { return min + NextBelow(max - min); }

uint32_t MersenneTwister::NextWord() {
  if (m_index >= kStateSize) {
    // kUnseeded is above kStateSize, so an unseeded generator enters this branch and seeds first.
    if (m_index == kUnseeded) {
      Seed(kDefaultSeed);
    }
    Regenerate();
  }
  uint32_t y = m_state[m_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void MersenneTwister::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    m_state[i] = Twist(m_state[i], m_state[(i + 1) % kStateSize], m_state[(i + kShift) % kStateSize]);
  }
  m_index = 0;
}
