/*
 * Tests the packed-container reader. IsMvpack checks the six-byte magic. MvpackUnpack reads the
 * compressed and unpacked sizes (little-endian 32-bit values at offsets 8 and 12), inflates the
 * zlib stream that starts at kMvpackHeaderSize, and returns exactly the announced bytes plus a
 * zero terminator. Each refusal returns null and logs a line beginning "MVPACK: ". It reports the
 * header's unpacked size whenever the header was whole. An optional UnpackLimit is shown the first
 * unpacked bytes as the output grows and answers with a byte ceiling or kUnpackLimitUnknown.
 * AllocationPeak checks that the output grows with the stream and not with the announced size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "file/Mvpack.h"
#include "support/AllocationPeak.h"
#include "support/LogCapture.h"
#include "support/MvpackFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const std::string& text) {
  uLongf size = compressBound(text.size());
  Bytes stream(size);
  // Level 9 is the strongest compression. The vector is then trimmed, so its size is the exact
  // stream length a header would announce.
  compress2(stream.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
  stream.resize(size);
  return stream;
}

// Little-endian: 5000 (0x1388) becomes the bytes 0x88, 0x13, 0, 0.
void PutU32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// A container around the stream, with the sizes its header announces.
Bytes Container(const Bytes& stream, uint32_t compressedSize, uint32_t unpackedSize) {
  // The sizes are written as given, so callers can announce sizes that disagree with the stream.
  Bytes bytes(kMvpackHeaderSize + stream.size(), 0xAB);  // the unread header bytes hold anything
  std::memcpy(bytes.data(), "MVPACK", 6);
  PutU32(bytes, 8, compressedSize);
  PutU32(bytes, 12, unpackedSize);
  std::copy(stream.begin(), stream.end(), bytes.begin() + kMvpackHeaderSize);
  return bytes;
}

Bytes Container(const std::string& text) {
  const Bytes stream = Compress(text);
  return Container(stream, static_cast<uint32_t>(stream.size()), static_cast<uint32_t>(text.size()));
}

std::string SampleText() {
  std::string text;
  // 2000 short entries cycling through 37 numbers give several kilobytes of repetitive text that
  // compresses well.
  for (int i = 0; i < 2000; ++i) {
    text += "tile " + std::to_string(i % 37) + ";";
  }
  return text;
}

// A text that unpacks to many times its stream, so that its output grows in steps, and whose
// every 4 KiB tells its place, so that bytes put back in the wrong place show.
std::string NumberedBlocks(size_t size) {
  std::string text;
  // Each block is "block N\n" padded with dots to 4096 bytes; the final resize cuts the last
  // block. For 1 MiB + 123 that is 256 whole blocks plus 123 bytes of block 256.
  for (size_t block = 0; text.size() < size; ++block) {
    std::string line = "block " + std::to_string(block) + "\n";
    line.resize(4096, '.');
    text += line;
  }
  text.resize(size);
  return text;
}

}  // namespace

TEST(Mvpack, RecognisesTheMagic) {
  const Bytes packed = Container("x");
  EXPECT_TRUE(IsMvpack(packed.data(), packed.size()));
  // The six-byte magic alone is enough; five bytes are not.
  EXPECT_TRUE(IsMvpack(reinterpret_cast<const uint8_t*>("MVPACK"), 6));
  EXPECT_FALSE(IsMvpack(reinterpret_cast<const uint8_t*>("MVPAC"), 5));
  EXPECT_FALSE(IsMvpack(reinterpret_cast<const uint8_t*>("MVTXTR"), 6));
}

TEST(Mvpack, UnpacksToTheAnnouncedBytesWithATerminator) {
  // Even the empty text must unpack to a non-null buffer that holds only the terminator.
  for (const std::string& text : {std::string(), std::string("a"), SampleText()}) {
    const Bytes packed = Container(text);
    int32_t size = -1;
    const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(packed.data(), packed.size(), &size);
    ASSERT_NE(unpacked, nullptr) << text.size() << " bytes";
    ASSERT_EQ(size, static_cast<int32_t>(text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(unpacked.get()), text.size()), text);
    EXPECT_EQ(unpacked[text.size()], 0);
  }
}

TEST(Mvpack, AStreamOfManyTimesItsSizeUnpacksWholeWhenALimitDecidesAtAnyStep) {
  const std::string text = NumberedBlocks((1u << 20) + 123);
  const Bytes packed = Container(text);
  // The container must be under 1/64 of the text, so the output has to grow in several steps
  // before it is complete.
  ASSERT_LT(packed.size() * 64, text.size()) << "the output grows in several steps";
  // Every limit below ends at or above 2 MiB, more than the text's 1 MiB + 123, so each case must
  // unpack in full whenever its limit decides.
  const uint64_t unknown = kUnpackLimitUnknown;
  const struct {
    const char* what;
    UnpackLimit limit;
  } cases[] = {
      {"no limit", {}},
      {"a limit allowing it at once", [](const uint8_t*, size_t) { return uint64_t{2} << 20; }},
      {"a limit allowing it once 256 KiB are unpacked",
       [unknown](const uint8_t*, size_t seen) { return seen < (256u << 10) ? unknown : uint64_t{2} << 20; }},
      {"a limit undecided to the end", [unknown](const uint8_t*, size_t) { return unknown; }},
  };
  for (const auto& c : cases) {
    int32_t size = -1;
    const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(packed.data(), packed.size(), &size, c.limit);
    ASSERT_NE(unpacked, nullptr) << c.what;
    ASSERT_EQ(size, static_cast<int32_t>(text.size())) << c.what;
    // EXPECT_TRUE keeps a mismatch from printing two megabyte-long strings.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(unpacked.get()), text.size()) == text) << c.what;
    EXPECT_EQ(unpacked[text.size()], 0) << c.what;
  }
}

TEST(Mvpack, BytesAfterTheStreamAreIgnored) {
  const std::string text = SampleText();
  Bytes stream = Compress(text);
  const uint32_t streamSize = static_cast<uint32_t>(stream.size());
  // Three bytes follow the zlib stream's end and are counted in the announced compressed size; the
  // unpacker stops at the stream's own end.
  stream.insert(stream.end(), {1, 2, 3});
  const Bytes trailing = Container(stream, streamSize + 3, static_cast<uint32_t>(text.size()));
  EXPECT_NE(MvpackUnpack(trailing.data(), trailing.size(), nullptr), nullptr);
}

// Every hostile container gives null and a log line, and reports the header's unpacked size.
TEST(Mvpack, HostileContainersAreRefused) {
  const std::string text = SampleText();
  const Bytes stream = Compress(text);
  const uint32_t streamSize = static_cast<uint32_t>(stream.size());
  const uint32_t textSize = static_cast<uint32_t>(text.size());
  Bytes corrupt = stream;
  // Flipping two bytes in the middle of the stream corrupts the deflate data itself.
  corrupt.at(stream.size() / 2) ^= 0x55;
  corrupt.at(stream.size() / 2 + 1) ^= 0xAA;
  Bytes badChecksum = stream;
  // The last four bytes of a zlib stream hold its Adler-32 check, so this stream inflates but
  // fails verification.
  badChecksum.back() ^= 1;
  const Bytes halfStream(stream.begin(), stream.begin() + stream.size() / 2);
  const Bytes whole = Container(text);
  // Both size fields lie within these 20 bytes, yet the expected reported size is 0: a short
  // header is refused before any size is reported.
  const Bytes shortHeader(whole.begin(), whole.begin() + 20);

  // The case "more than deflate can expand to" announces 10 * 1032 + 1 bytes from a 10-byte
  // stream, just past the ratio deflate can reach.
  const struct {
    const char* what;
    Bytes bytes;
    int32_t reportedSize;
  } cases[] = {
      {"header cut short", shortHeader, 0},
      {"stream size beyond the file", Container(stream, streamSize + 1, textSize), int32_t(textSize)},
      {"stream size near 4 GiB", Container(stream, 0xFFFFFFF0u, textSize), int32_t(textSize)},
      {"stream cut in half", Container(halfStream, uint32_t(halfStream.size()), textSize), int32_t(textSize)},
      {"stream ends before the announced size", Container(stream, streamSize, textSize + 1),
       int32_t(textSize + 1)},
      {"stream longer than announced", Container(stream, streamSize, textSize - 1), int32_t(textSize - 1)},
      {"corrupt deflate data", Container(corrupt, streamSize, textSize), int32_t(textSize)},
      {"wrong checksum", Container(badChecksum, streamSize, textSize), int32_t(textSize)},
      {"announced size above the cap", Container(stream, streamSize, kMaxMvpackUnpackedSize + 1),
       int32_t(kMaxMvpackUnpackedSize + 1)},
      {"more than deflate can expand to", Container(stream, 10, 10 * 1032 + 1), 10 * 1032 + 1},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so one case's log line cannot satisfy another's check.
    LogCapture log;
    int32_t size = -1;
    EXPECT_EQ(MvpackUnpack(c.bytes.data(), c.bytes.size(), &size), nullptr) << c.what;
    EXPECT_EQ(size, c.reportedSize) << c.what;
    EXPECT_TRUE(log.Contains("MVPACK: ")) << c.what;
  }
}

TEST(Mvpack, InflateBufferNeedsTheExactSize) {
  const std::string text = SampleText();
  const Bytes stream = Compress(text);
  const uint32_t streamSize = static_cast<uint32_t>(stream.size());
  // InflateBuffer needs the exact unpacked size: one byte more or less gives null, and an empty
  // stream gives null even when 0 is announced.
  EXPECT_NE(InflateBuffer(stream.data(), streamSize, static_cast<uint32_t>(text.size())), nullptr);
  EXPECT_EQ(InflateBuffer(stream.data(), streamSize, static_cast<uint32_t>(text.size()) + 1), nullptr);
  EXPECT_EQ(InflateBuffer(stream.data(), streamSize, static_cast<uint32_t>(text.size()) - 1), nullptr);
  EXPECT_EQ(InflateBuffer(stream.data(), 0, 0), nullptr);
}

// The output grows as the stream unpacks: a stream that ends long before the size its header
// announces has cost a fixed multiple of what it held, not the announced size.
TEST(Mvpack, AStreamThatEndsShortCostsOnlyWhatItHeld) {
  Bytes noise(1 << 20);
  uint32_t state = 1;
  for (uint8_t& byte : noise) {
    // A linear congruential sequence, taking the top byte of each state, gives 1 MiB that does not
    // compress.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  uLongf size = compressBound(noise.size());
  Bytes stream(size);
  // Level 0 stores the data unchanged, so the stream unpacks to only 1 MiB while the header
  // announces kMaxMvpackUnpackedSize.
  compress2(stream.data(), &size, noise.data(), noise.size(), 0);
  stream.resize(size);
  const Bytes packed = Container(stream, static_cast<uint32_t>(stream.size()), kMaxMvpackUnpackedSize);

  LogCapture log;
  const AllocationPeak peak;
  EXPECT_EQ(MvpackUnpack(packed.data(), packed.size(), nullptr), nullptr);
  EXPECT_TRUE(log.Contains("does not unpack to the announced"));
  if (AllocationPeak::IsAvailable()) {
    // A peak under 32 times the container shows the output was not allocated at the announced
    // size. The check runs only where AllocationPeak can measure.
    EXPECT_LT(peak.Bytes(), 32 * packed.size());
  }
}

// Without a loader's limit, a stream that runs past its announced size is refused once it has
// filled that size and one byte more, each byte written once: the output grows without copies.
TEST(Mvpack, ABombWithoutALimitCostsItsAnnouncedSizeOnce) {
  constexpr uint32_t kAnnounced = 4u << 20;
  Bytes bomb = MvpackOfRepeatedFill({}, 0, 2 * kAnnounced);
  // Overwrites the unpacked-size field with 4 MiB, half the size passed to the fixture builder.
  PutU32(bomb, 12, kAnnounced);

  LogCapture log;
  const AllocationPeak peak;
  EXPECT_EQ(MvpackUnpack(bomb.data(), bomb.size(), nullptr), nullptr);
  EXPECT_TRUE(log.Contains("MVPACK: the stream does not unpack to the announced 4194304 bytes"));
  if (AllocationPeak::IsAvailable()) {
    // 4 MiB plus an eighth: room for the output once, with no second copy.
    EXPECT_LT(peak.Bytes(), kAnnounced + kAnnounced / 8);
  }
}

// A loader's limit sees the first bytes unpacked, more at each call until it decides; a header
// announcing more than it allows is refused then, with the rest of the stream left alone.
TEST(Mvpack, ALimitRefusesAContainerAnnouncingMoreThanItsLoaderCanUse) {
  constexpr uint32_t kAnnounced = 16u << 20;
  // The "HEAD" prefix lets the limit check which bytes it is shown. The announced 16 MiB appears
  // in the log as 16777216.
  const Bytes packed = MvpackOfRepeatedFill({'H', 'E', 'A', 'D'}, 0, kAnnounced);
  const uint64_t unknown = kUnpackLimitUnknown;
  const struct {
    const char* what;
    std::function<uint64_t(size_t)> answer;  // by the number of bytes seen
    bool unpacks;
  } cases[] = {
      {"nothing of it", [](size_t) { return uint64_t{0}; }, false},
      {"one byte less", [](size_t) { return uint64_t{kAnnounced - 1}; }, false},
      {"exactly its size", [](size_t) { return uint64_t{kAnnounced}; }, true},
      {"undecided to the end", [unknown](size_t) { return unknown; }, true},
      {"1 MiB, once it has seen that much",
       [unknown](size_t seen) { return seen < (1u << 20) ? unknown : uint64_t{1} << 20; }, false},
  };
  for (const auto& c : cases) {
    std::vector<size_t> seen;
    // Checks the prefix on every call and records each size seen, which must never decrease.
    const UnpackLimit limit = [&](const uint8_t* head, size_t size) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 4), "HEAD") << c.what;
      seen.push_back(size);
      return c.answer(size);
    };
    LogCapture log;
    int32_t size = 0;
    const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(packed.data(), packed.size(), &size, limit);
    EXPECT_EQ(unpacked != nullptr, c.unpacks) << c.what;
    // The announced size is reported whether or not the container was refused.
    EXPECT_EQ(size, static_cast<int32_t>(kAnnounced)) << c.what;
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << c.what;
    if (!c.unpacks) {
      // A refusal must come before a quarter of the announced size was unpacked, and the log names
      // the limit's last answer.
      EXPECT_LT(seen.back(), kAnnounced / 4) << c.what << ": refused early";
      EXPECT_TRUE(
          log.Contains("MVPACK: the header announces 16777216 bytes; by its first bytes, the file's "
                       "loader can use at most " +
                       std::to_string(c.answer(seen.back()))))
          << c.what;
    }
  }
}
