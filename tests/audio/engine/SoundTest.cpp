#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "audio/engine/Sound.h"
#include "support/AllocationPeak.h"
#include "support/SoundFixture.h"

namespace {

std::unique_ptr<Sound> CreateSound(const std::vector<uint8_t>& file, uint32_t mode) {
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[file.size()]);
  std::memcpy(bytes.get(), file.data(), file.size());
  std::unique_ptr<Sound> sound;
  EXPECT_EQ(Sound::Create(std::move(bytes), file.size(), mode, CreateSoundInfo(), sound), AudioResult::kOk);
  return sound;
}

}  // namespace

// The last page of an Ogg file claims the stream's length; a whole decode takes no more memory
// for a claim than the file can hold, and ends up with the frames really decoded.
TEST(Sound, AWholeDecodeReservesWhatTheFileCanHoldNotWhatItClaims) {
  const std::vector<uint8_t> tone = SoundFixture("test_tone.ogg");
  for (const uint64_t claim : {uint64_t{0x3FFFFFF}, uint64_t{1} << 32, uint64_t{6615}}) {
    const std::vector<uint8_t> file = WithLastGranule(tone, claim);
    const AllocationPeak peak;
    const std::unique_ptr<Sound> sound = CreateSound(file, 0);
    ASSERT_NE(sound, nullptr) << claim;
    // Where the claim ends the stream sooner or later than its packets, the decoder trims the
    // last packet by it.
    EXPECT_GT(sound->GetLengthFrames(), 6000u) << claim;
    EXPECT_LT(sound->GetLengthFrames(), 7000u) << claim;
    if (AllocationPeak::IsAvailable()) {
      EXPECT_LT(peak.Bytes(), 100 * file.size()) << claim;
    }
  }
}
