#pragma once

#include <cstdint>

// A playing channel as a token. A handle stays valid while its channel plays; once the channel
// ends, is stopped or is taken for another sound the handle is stale, and every call with it
// answers AudioResult::kInvalidHandle. The default handle is none.
struct ChannelHandle {
  uint32_t slot = 0;
  // 0 only for none; each use of a slot gets a new one.
  uint32_t generation = 0;

  bool IsNone() const { return generation == 0; }
  friend bool operator==(const ChannelHandle& a, const ChannelHandle& b) {
    return a.slot == b.slot && a.generation == b.generation;
  }
  friend bool operator!=(const ChannelHandle& a, const ChannelHandle& b) { return !(a == b); }
};
