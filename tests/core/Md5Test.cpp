/*
 * Checks MD5 built from Md5Init, Md5Update and Md5Final on an Md5Context. The digests must match
 * known values, including near the padding boundary and when the input arrives in pieces.
 * Md5HexOfText returns an upper-case hex digest, but an empty string for empty input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Md5.h"

namespace {

std::string DigestHex(const Md5Context& finished) {
  // The digest is taken from a copy, so the caller's context stays as it was and can still be
  // finished or updated.
  Md5Context context = finished;
  uint8_t digest[16];
  Md5Final(context, digest);
  std::string hex;
  for (uint8_t byte : digest) {
    char pair[3];
    // %02x keeps the leading zero of bytes below 16, so the result is always 32 lower-case digits.
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::string Md5Hex(const std::string& text) {
  Md5Context context;
  Md5Init(context);
  Md5Update(context, text.data(), static_cast<int32_t>(text.size()));
  return DigestHex(context);
}

}  // namespace

// The test suite of RFC 1321.
TEST(Md5, ReferenceDigests) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Md5Hex(c.text), c.digest) << '"' << c.text << '"';
  }
}

TEST(Md5, HexOfText) {
  EXPECT_EQ(Md5HexOfText("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Md5HexOfText(std::string("a\0b", 3)), "70350F6027BCE3713F6B76473084309B");
  EXPECT_EQ(Md5HexOfText(""), "");  // not the digest of zero bytes
}

// Padding needs one block or two depending on how full the last block is.
TEST(Md5, PaddingAroundTheBlockBoundary) {
  // 55 bytes leave room in one 64-byte block for the 0x80 marker byte and the 8-byte length (55 +
  // 1 + 8 = 64). At 56 bytes the padding spills into a second block, and 64 bytes fill a whole
  // block before the padding starts.
  EXPECT_EQ(Md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(Md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(Md5Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(Md5, PiecewiseUpdatesGiveTheWholeDigest) {
  std::string message;
  for (int i = 0; i < 1000; ++i) {
    message += static_cast<char>(i * 7 + i / 13);
  }
  const std::string whole = Md5Hex(message);
  // Piece sizes below, at and above the 64-byte block size exercise partial buffering as well as
  // whole blocks processed straight from the input.
  for (size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
    Md5Context context;
    Md5Init(context);
    for (size_t at = 0; at < message.size(); at += piece) {
      const size_t length = std::min(piece, message.size() - at);
      Md5Update(context, message.data() + at, static_cast<int32_t>(length));
      // Updates with a zero or negative length must add nothing to the digest.
      Md5Update(context, message.data(), 0);
      Md5Update(context, message.data(), -5);
    }
    EXPECT_EQ(DigestHex(context), whole) << "pieces of " << piece;
  }
}

// Messages of 512 MiB and more carry their bit count into the high word.
TEST(Md5, BitCountCarriesIntoTheHighWord) {
  Md5Context context{};
  Md5Init(context);
  // The low word of the bit count is preloaded just under 2^32. Eight bytes add 64 bits, so
  // 0xFFFFFFE0 + 0x40 wraps to 0x20 and carries 1 into bitCount[1].
  context.bitCount[0] = 0xFFFFFFE0u;
  Md5Update(context, "abcdefgh", 8);
  EXPECT_EQ(context.bitCount[0], 0x20u);
  EXPECT_EQ(context.bitCount[1], 1u);
}
