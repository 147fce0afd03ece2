/*
 * Checks the Vorbis decoder against two fixtures. A clean decode must match the WAV it was encoded
 * from in length and waveform, and a seek must land on the exact sample. Each damaged header or
 * page layout must be refused with kFileBad, a null decoder and its own log line, while a file cut
 * after its headers still decodes in part. DecodeAll drains any SoundDecoder through Read, and
 * Correlation compares two sample runs by shape rather than by exact value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/engine/SoundDecoder.h"
#include "audio/engine/VorbisDecoder.h"
#include "support/LogCapture.h"
#include "support/SoundFixture.h"

// The fixtures: test_tone.wav, a 440 Hz tone of 300 ms at 22050 Hz, and test_tone.ogg, the same
// encoded as Ogg Vorbis.
namespace {

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

// Asks for 1024 / channels frames so the interleaved samples always fit the block (512 frames for
// stereo) and appends frames × channels samples each round; the loop ends at the first Read that
// returns 0.
Samples DecodeAll(SoundDecoder& decoder) {
  Samples samples;
  int16_t block[1024];
  while (const uint32_t frames = decoder.Read(block, 1024 / decoder.GetChannels())) {
    samples.insert(samples.end(), block, block + frames * decoder.GetChannels());
  }
  return samples;
}

// Packet type 5 followed by "vorbis" opens the setup header; searching for it gives the setup
// packet's first byte, from which bit offsets are counted.
constexpr uint8_t kSetupMark[] = {5, 'v', 'o', 'r', 'b', 'i', 's'};

// Normalised correlation over the shorter run, ab / sqrt(aa·bb): identical waveforms give 1 even
// at different loudness, so a lossy decode can still score near 1.
double Correlation(const Samples& a, const Samples& b) {
  double ab = 0;
  double aa = 0;
  double bb = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST(VorbisDecoder, DecodesTheToneItWasEncodedFrom) {
  const Bytes ogg = SoundFixture("test_tone.ogg");
  const Bytes wav = SoundFixture("test_tone.wav");
  ASSERT_TRUE(IsOggFile(ogg.data(), ogg.size()));
  std::unique_ptr<SoundDecoder> vorbis;
  std::unique_ptr<SoundDecoder> source;
  ASSERT_EQ(OpenSoundDecoder(ogg.data(), ogg.size(), SoundType::kUnknown, vorbis), AudioResult::kOk);
  ASSERT_EQ(OpenSoundDecoder(wav.data(), wav.size(), SoundType::kUnknown, source), AudioResult::kOk);
  EXPECT_EQ(vorbis->GetChannels(), 1);
  EXPECT_EQ(vorbis->GetSampleRate(), 22050);
  // 300 ms at 22050 Hz is 0.3 × 22050 = 6615 frames, and with one channel that is also the sample
  // count checked below.
  EXPECT_EQ(vorbis->GetLengthFrames(), 6615u);
  const Samples decoded = DecodeAll(*vorbis);
  EXPECT_EQ(decoded.size(), 6615u);
  // Vorbis is lossy, so the decode is compared by shape against the source PCM rather than sample
  // for sample.
  EXPECT_GT(Correlation(decoded, DecodeAll(*source)), 0.99);

  // The 615 samples after frame 6000 must equal the tail of the first decode exactly, so the seek
  // lands on the exact frame.
  ASSERT_EQ(vorbis->Seek(6000), AudioResult::kOk);
  EXPECT_EQ(DecodeAll(*vorbis), Samples(decoded.begin() + 6000, decoded.end()));
}

TEST(VorbisDecoder, DamagedFilesAreRefusedWithALogLine) {
  const Bytes ogg = SoundFixture("test_tone.ogg");
  const auto patched = [&ogg](uint8_t packetType, size_t offset, const Bytes& bytes) {
    return WithHeaderBytes(ogg, packetType, offset, bytes);
  };
  // Codebook 0 of the fixture: 64 entries of one dimension, lengths of 5 bits each and no lookup
  // table; its lookup type lies at bit 450 of the setup packet. Here it gets a table of 40
  // dimensions, whose value count no int holds.
  Bytes forty = patched(5, 11, {40, 0});
  // setup points at the type byte 5 of the setup packet inside the already patched copy, so the
  // bit position below counts from that byte.
  const auto setup = std::search(forty.begin(), forty.end(), kSetupMark, kSetupMark + sizeof kSetupMark);
  // Bit 450 is byte 56, bit 2: the mask 0xF << 2 clears the four bits of the lookup type and 1 <<
  // 2 sets it to 1, turning on a lookup table for the 40 dimensions.
  setup[450 / 8] = static_cast<uint8_t>((setup[450 / 8] & ~(0xF << 450 % 8)) | 1 << 450 % 8);
  // The last page (marked so) once more after it; then that page's last packet left unfinished.
  const uint8_t pageMark[] = {'O', 'g', 'g', 'S'};
  // find_end yields the last "OggS" capture pattern, that is the start of the final page.
  const auto lastPage = std::find_end(ogg.begin(), ogg.end(), pageMark, pageMark + sizeof pageMark);
  Bytes twoLastPages = ogg;
  // The appended copy repeats the final page header, flag included, so a page follows the one
  // marked last.
  twoLastPages.insert(twoLastPages.end(), lastPage, ogg.end());
  Bytes unfinished = ogg;
  const size_t lastPageAt = static_cast<size_t>(lastPage - ogg.begin());
  // Byte 26 of a page header is the segment count and the lacing values follow it, so this indexes
  // the last lacing value; 255 there says the packet continues beyond the page.
  unfinished[lastPageAt + 26 + unfinished[lastPageAt + 26]] = 255;
  // A capture pattern followed only by filler: no page can be read, so opening fails at the
  // comment header.
  Bytes garbage = {'O', 'g', 'g', 'S'};
  garbage.resize(4000, 0x5A);
  const struct {
    const char* name;
    Bytes file;
    const char* logged;
  } cases[] = {
      {"not pages", garbage, "comment header is cut short"},
      {"cut in the headers", Bytes(ogg.begin(), ogg.begin() + 200), "comment header is cut short"},
      {"vendor length of 2 GB", patched(3, 7, {0xF0, 0xFF, 0xFF, 0x7F}), "lengths run past its end"},
      {"damaged setup header", patched(5, 0, {6}), "does not open"},
      {"codebook 0 claims 16 M entries", patched(5, 13, {0xFF, 0xFF, 0xFF}), "claim more entries"},
      {"codebook 0 with a lookup table of 40 dimensions", forty, "holds values out of range"},
      {"codebook 0 with 64 entries of 65535 dimensions", patched(5, 11, {0xFF, 0xFF}), "claim more entries"},
      {"absurd rate", patched(1, 12, {0xFF, 0xFF, 0xFF, 0x7F}), "1 channels at 2147483647 Hz"},
      {"a page after the last page", twoLastPages, "audio follows the page marked last"},
      {"a packet unfinished at the end of the last page", unfinished, "audio follows the page marked last"},
  };
  // A fresh LogCapture per case means the expected text is matched only against lines logged while
  // opening that one file.
  for (const auto& test : cases) {
    LogCapture log;
    std::unique_ptr<SoundDecoder> decoder;
    EXPECT_EQ(OpenVorbisDecoder(test.file.data(), test.file.size(), decoder), AudioResult::kFileBad)
        << test.name;
    EXPECT_EQ(decoder, nullptr);
    EXPECT_TRUE(log.Contains(test.logged)) << test.name;
  }
}

TEST(VorbisDecoder, AFileCutAfterItsHeadersDecodesWhatItHas) {
  const Bytes ogg = SoundFixture("test_tone.ogg");
  // Dropping the last 300 bytes cuts into the audio pages while the headers stay whole, so opening
  // must still succeed.
  const Bytes cut(ogg.begin(), ogg.end() - 300);
  std::unique_ptr<SoundDecoder> decoder;
  ASSERT_EQ(OpenVorbisDecoder(cut.data(), cut.size(), decoder), AudioResult::kOk);
  const Samples decoded = DecodeAll(*decoder);
  EXPECT_GT(decoded.size(), 0u);
  // Fewer than the fixture's 6615 samples shows the decode stops where the data ends.
  EXPECT_LT(decoded.size(), 6615u);
}
