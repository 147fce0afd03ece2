/*
 * Checks three byte helpers against worked values. HashBytes starts from 0x55555555 and, for each
 * byte, rotates left by 5 and adds the byte as unsigned. BytesToHexText gives two upper-case
 * digits per byte. ScrambleBytes and UnscrambleBytes undo each other for a given key and return
 * the same checksum.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteUtils.h"

TEST(ByteUtils, HashBytesRotatesAndAdds) {
  EXPECT_EQ(HashBytes("", 0), 0x55555555u);
  // A null pointer gives 0, not the seed, even when the length is positive.
  EXPECT_EQ(HashBytes(nullptr, 4), 0u);
  // 0x55555555 rotated left by 5 is 0xAAAAAAAA; + 'a'.
  EXPECT_EQ(HashBytes("a", 1), 0xAAAAAAAAu + 'a');
  // A zero length reads nothing, even from a buffer without a terminating zero.
  const char unterminated[2] = {'x', 'y'};
  EXPECT_EQ(HashBytes(unterminated, 0), 0x55555555u);
  // A negative length is treated like zero: nothing is read and the seed comes back unchanged.
  EXPECT_EQ(HashBytes(unterminated, -3), 0x55555555u);
  // Bytes above 127 count as unsigned.
  EXPECT_EQ(HashBytes("\xFF", 1), 0xAAAAAAAAu + 0xFF);
}

TEST(ByteUtils, HexTextOfAnyLength) {
  EXPECT_EQ(BytesToHexText(""), "");
  EXPECT_EQ(BytesToHexText(std::string("\x00\x0F\xA5\xFF", 4)), "000FA5FF");
  const std::string longInput(100, '\xAB');
  const std::string hex = BytesToHexText(longInput);
  EXPECT_EQ(hex.size(), 200u);
  // The last two input bytes become the four digits starting at offset 196 of the 200.
  EXPECT_EQ(hex.substr(196), "ABAB");
}

TEST(ByteUtils, ScrambleRoundTripsAndBothSidesAgreeOnTheChecksum) {
  const std::vector<uint8_t> original = {0, 1, 2, 250, 255, 128, 7};
  for (const int32_t key : {0, 5, -1, 0x12345678}) {
    std::vector<uint8_t> bytes = original;
    const int32_t written = ScrambleBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), key);
    // Each of these keys, 0 included, must change at least one byte, so a scramble that did
    // nothing would fail here.
    EXPECT_NE(bytes, original);
    const int32_t read = UnscrambleBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), key);
    EXPECT_EQ(bytes, original);
    EXPECT_EQ(written, read);
  }
  uint8_t one = 10;
  // byte 0: 10 + 0 + 2 + 3 = 15; checksum 15 + 3 + 0.
  EXPECT_EQ(ScrambleBytes(&one, 1, 3), 18);
  EXPECT_EQ(one, 15);
  // An empty null buffer yields a checksum of 0.
  EXPECT_EQ(ScrambleBytes(nullptr, 0, 3), 0);
}
