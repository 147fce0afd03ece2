// Crafted asset files through the public loaders of textures, fonts and sounds: each is refused
// (or, where the file is whole, loaded) with its log line, and what it costs in memory stays
// within a fixed multiple of its own size, whatever its headers announce.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/engine/AudioSystem.h"
#include "file/Mvpack.h"
#include "font/MVFont.h"
#include "graphics/Mvtxtr.h"
#include "graphics/Surface.h"
#include "support/AllocationPeak.h"
#include "support/FixtureFile.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/MvpackFixture.h"
#include "support/SoundFixture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The most a load may have allocated at once: this many bytes per byte of its file, and a few
// pages for the log lines and the decoders' own state.
constexpr size_t kPeakBytesPerFileByte = 64;
// 256 << 10 = 262144 bytes, added on top of the per-byte allowance.
constexpr size_t kPeakAllowance = 256u << 10;

enum class Loader { kTexture, kFont, kSound };

// The base render setup runs first. The test app and an audio system with no sound output follow,
// so sounds can be decoded without a device.
class CraftedAssets : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
    ASSERT_EQ(m_audio.SetOutput(OutputType::kNoSound), AudioResult::kOk);
    ASSERT_EQ(m_audio.Init(4), AudioResult::kOk);
  }

  // Each texture or font loader is a temporary that exists only for the duration of the call. The
  // result is true only when the load succeeded.
  bool Load(Loader loader, const std::string& path) {
    switch (loader) {
      case Loader::kTexture: return Surface().LoadImageFile(path, false);
      case Loader::kFont: return MVFont().LoadFromFile(path, false);
      case Loader::kSound: {
        Sound* sound = nullptr;
        return m_audio.CreateSound(path, 0, CreateSoundInfo(), sound) == AudioResult::kOk;
      }
    }
    // Reached only for a value outside the enumeration. It gives the function a return on every
    // path.
    return false;
  }

private:
  AudioSystem m_audio;
};

}  // namespace

TEST_F(CraftedAssets, AreRefusedWithTheirReasonsAtACostBoundedByTheirSize) {
  const Bytes tone = SoundFixture("test_tone.ogg");
  // 256 << 20 = 268435456, the size quoted in the expected log line below.
  const Bytes zeros = MvpackOfRepeatedFill({}, 0, 256u << 20);
  const Bytes bombAtTheCap = MvpackOfRepeatedFill({}, 0, kMaxMvpackUnpackedSize);
  const Bytes smallTexture = OneLevelTextureFile(4, 4, MVTXTR_FORMAT_8BIT, true, Bytes(64, 0xFF));
  // 16 << 20 = 16777216 zeros follow a whole 4 x 4 texture. The expected line for that case quotes
  // this size.
  const Bytes textureThenZeros = MvpackOfRepeatedFill(smallTexture, 0, 16u << 20);
  const std::string zerosAnnounced =
      "MVPACK: the header announces 268435456 bytes; by its first bytes, the "
      "file's loader can use at most 0";
  const struct {
    const char* what;
    std::string name;
    Loader loader;
    Bytes file;
    bool loads;
    std::vector<std::string> lines;
  } cases[] = {
      {"an Ogg file whose last page claims 2^26 frames",
       "claims.ogg",
       Loader::kSound,
       WithLastGranule(tone, 0x3FFFFFF),
       true,
       {}},
      {"an Ogg file whose last page claims 2^32 frames",
       "claims_more.ogg",
       Loader::kSound,
       WithLastGranule(tone, uint64_t{1} << 32),
       true,
       {}},
      {"an Ogg file whose codebook 0 claims 16 M entries",
       "entries.ogg",
       Loader::kSound,
       WithHeaderBytes(tone, 5, 13, {0xFF, 0xFF, 0xFF}),
       false,
       {"Ogg Vorbis file refused: the setup header is cut short or its codebooks claim more entries"}},
      {"256 MiB of packed zeros as a texture",
       "zeros.mvtex",
       Loader::kTexture,
       zeros,
       false,
       {zerosAnnounced, "MVTXTR: not a texture file", "Couldn't load surface"}},
      {"256 MiB of packed zeros as a font",
       "zeros.mvfont",
       Loader::kFont,
       zeros,
       false,
       {zerosAnnounced, "Unable to load font"}},
      {"256 MiB of packed zeros as a sound", "zeros.ogg", Loader::kSound, zeros, false, {zerosAnnounced}},
      {"a bomb announced at the cap as a texture",
       "bomb.mvtex",
       Loader::kTexture,
       bombAtTheCap,
       false,
       {"MVPACK: the header announces 536870912 bytes", "Couldn't load surface"}},
      {"a bomb announced at the cap as a sound",
       "bomb.wav",
       Loader::kSound,
       bombAtTheCap,
       false,
       {"MVPACK: the header announces 536870912 bytes"}},
      {"a 4 x 4 texture, then 16 MiB of zeros",
       "texture_then_zeros.mvtex",
       Loader::kTexture,
       textureThenZeros,
       false,
       {"MVPACK: the header announces 16777216 bytes; by its first bytes, the file's loader can use at most "
        "188"}},
      {"PVRTC of 16384 x 16384 in 124 bytes",
       "huge.mvtex",
       Loader::kTexture,
       OneLevelTextureFile(16384, 16384, MVTXTR_FORMAT_PVRTC_RGBA4, true, Bytes()),
       false,
       {"MVTXTR: level 0 holds 0 bytes, not the 134217728"}},
      {"an empty texture file",
       "empty.mvtex",
       Loader::kTexture,
       Bytes(),
       false,
       {"Surface: the image data is empty"}},
      {"a PNG signature alone",
       "signature.mvtex",
       Loader::kTexture,
       {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
       false,
       {"ERROR: Surface: Unknown file type"}},
  };
  // Each case writes its bytes to a fixture file, captures the log, and starts a peak-allocation
  // measurement just before the load. Only the load's own allocations are measured against the
  // bound.
  for (const auto& c : cases) {
    const FixtureFile file(FixturePath(c.name), c.file);
    LogCapture log;
    const AllocationPeak peak;
    EXPECT_EQ(Load(c.loader, file.Path()), c.loads) << c.what;
    if (AllocationPeak::IsAvailable()) {
      // Worked bound: for the 124-byte PVRTC file, 64 * 124 + 262144 = 270080 bytes. The header's
      // level would need 134217728 bytes.
      EXPECT_LT(peak.Bytes(), kPeakBytesPerFileByte * c.file.size() + kPeakAllowance) << c.what;
    }
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(log.Contains(line)) << c.what << ": " << line;
    }
    // A refusal must leave at least one log line, even in a case that lists no expected lines.
    EXPECT_TRUE(c.loads || !log.Lines().empty()) << c.what << ": refused without a log line";
  }
}
