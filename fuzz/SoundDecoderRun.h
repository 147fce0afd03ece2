#pragma once

#include <algorithm>
#include <vector>

#include "audio/engine/SoundDecoder.h"

// What the engine does with a decoder: reads frames, seeks into the middle and reads on. The
// reads are capped, so that a file announcing hours stays quick to fuzz.
inline void RunSoundDecoder(SoundDecoder& decoder) {
  constexpr uint32_t kBlockFrames = 4096;
  constexpr int kMaxBlocks = 64;
  std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * decoder.GetChannels());
  for (int i = 0; i < kMaxBlocks; ++i) {
    if (decoder.Read(block.data(), kBlockFrames) < kBlockFrames) {
      break;
    }
  }
  if (decoder.Seek(decoder.GetLengthFrames() / 2) == AudioResult::kOk) {
    decoder.Read(block.data(), kBlockFrames);
  }
}
