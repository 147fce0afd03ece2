/*
 * Checks byte serializers that both write and read through one call, chosen by a flag, and move a
 * position past what they handled. A null buffer when writing only advances the position, which
 * gives a sizing pass. Strings carry a two-byte length, low byte first, before their bytes, and
 * the scrambled form XORs only the text bytes with a repeating key. The Checked forms take the
 * buffer size and must refuse any read or write that would leave the buffer, without moving the
 * position or changing the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Serializers.h"

namespace {

using Bytes = std::vector<uint8_t>;

}  // namespace

TEST(Serializers, String16LayoutAndSizingPass) {
  std::string text = "hi";
  int32_t sized = 3;
  // With a null buffer nothing is written, but the position still moves by 2 for the length plus 2
  // for the text, and the return is the text length.
  EXPECT_EQ(SerializeString16(text, nullptr, sized, true), 2);
  EXPECT_EQ(sized, 3 + 4);

  Bytes buffer(7, 0xEE);
  int32_t position = 3;
  EXPECT_EQ(SerializeString16(text, buffer.data(), position, true), 2);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(buffer, (Bytes{0xEE, 0xEE, 0xEE, 2, 0, 'h', 'i'}));

  std::string empty;
  Bytes two(2, 0xEE);
  position = 0;
  // An empty text writes just its zero length.
  EXPECT_EQ(SerializeString16(empty, two.data(), position, true), 0);
  EXPECT_EQ(two, (Bytes{0, 0}));
  EXPECT_EQ(position, 2);

  std::string read = "old";
  position = 3;
  // Reading replaces the old text with the stored one and moves the position past it in the same
  // way.
  EXPECT_EQ(SerializeString16(read, buffer.data(), position, false), 2);
  EXPECT_EQ(read, "hi");
  EXPECT_EQ(position, 7);
}

TEST(Serializers, BytesCopyBothWaysAndZeroCountDoesNothing) {
  uint32_t value = 0x11223344;
  Bytes buffer(6, 0);
  int32_t position = 1;
  SerializeBytes(&value, buffer.data(), 4, position, true);
  // The bytes are copied as they lie in memory, here low byte first, starting at position 1.
  EXPECT_EQ(buffer, (Bytes{0, 0x44, 0x33, 0x22, 0x11, 0}));
  EXPECT_EQ(position, 5);

  uint32_t back = 0;
  position = 1;
  SerializeBytes(&back, buffer.data(), 4, position, false);
  EXPECT_EQ(back, value);

  position = 2;
  // A zero count with null pointers is allowed and leaves the position alone.
  SerializeBytes(nullptr, nullptr, 0, position, true);
  EXPECT_EQ(position, 2);
  // A null buffer with a count still advances the position, as in a sizing pass.
  SerializeBytes(&value, nullptr, 4, position, true);
  EXPECT_EQ(position, 6);
}

TEST(Serializers, XorString16RoundTripsAndKeepsThePrefixReadable) {
  const char* key = "k3y";
  std::string text = "secret text";
  Bytes buffer(64, 0);
  int32_t position = 0;
  // 11 bytes from key index 2: the index after them is (2 + 11) % 3.
  EXPECT_EQ(SerializeXorString16(text, buffer.data(), position, true, 2, key), 1);
  EXPECT_EQ(position, 13);
  // The length prefix stays plain, so a plain read still finds the length.
  EXPECT_EQ(buffer[0], 11);
  EXPECT_EQ(buffer[1], 0);
  // The first text byte uses key index 2, 'y', and the key then wraps to 'k'.
  EXPECT_EQ(buffer[2], 's' ^ 'y');
  EXPECT_EQ(buffer[3], 'e' ^ 'k');

  std::string plain;
  position = 0;
  // Read back without the key, the length is right but the bytes stay scrambled.
  SerializeString16(plain, buffer.data(), position, false);
  EXPECT_EQ(plain.size(), text.size());
  EXPECT_NE(plain, text);

  std::string back;
  position = 0;
  SerializeXorString16(back, buffer.data(), position, false, 2, key);
  EXPECT_EQ(back, text);
  EXPECT_EQ(position, 13);

  int32_t sized = 0;
  // The sizing pass returns 13, equal to the bytes it counted.
  EXPECT_EQ(SerializeXorString16(text, nullptr, sized, true, 0, key), 13);
  EXPECT_EQ(sized, 13);
}

TEST(Serializers, XorKeyStartWrapsAndEmptyTextReturnsZero) {
  std::string text = "ab";
  Bytes fromLength(4), fromZero(4);
  int32_t position = 0;
  // A start index equal to the key length wraps to 0, so both buffers match.
  SerializeXorString16(text, fromLength.data(), position, true, 3, "xyz");
  position = 0;
  SerializeXorString16(text, fromZero.data(), position, true, 0, "xyz");
  EXPECT_EQ(fromLength, fromZero);

  std::string empty;
  Bytes two(2);
  position = 0;
  // An empty text returns 0 even when started at key index 2.
  EXPECT_EQ(SerializeXorString16(empty, two.data(), position, true, 2, "xyz"), 0);

  // An empty key leaves the text as it is.
  Bytes plain(4);
  position = 0;
  SerializeXorString16(text, plain.data(), position, true, 0, "");
  EXPECT_EQ(plain, (Bytes{2, 0, 'a', 'b'}));
}

TEST(Serializers, WriteLengthPrefixedTextAppends) {
  Bytes bytes = {9};
  // Each text is appended after what the vector already holds, with a four-byte length, low byte
  // first, and no terminator; the empty text adds only its zero length.
  EXPECT_TRUE(WriteLengthPrefixedText("abc", bytes));
  EXPECT_TRUE(WriteLengthPrefixedText("", bytes));
  EXPECT_EQ(bytes, (Bytes{9, 3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));
}

TEST(Serializers, CheckedFormsRoundTripWithinTheBuffer) {
  std::string text = "hello";
  std::string scrambled = "world";
  uint16_t number = 0xBEEF;
  int32_t sized = 0;
  // Sizing with a null buffer and a size of 0 still succeeds, counting 2 + 5, then 2, then 2 + 5.
  ASSERT_TRUE(SerializeString16Checked(text, nullptr, 0, sized, true));
  ASSERT_TRUE(SerializeBytesChecked(&number, nullptr, 0, 2, sized, true));
  ASSERT_TRUE(SerializeXorString16Checked(scrambled, nullptr, 0, sized, true, 1, "key"));
  ASSERT_EQ(sized, 7 + 2 + 7);

  Bytes buffer(static_cast<size_t>(sized));
  const int32_t size = sized;
  int32_t position = 0;
  ASSERT_TRUE(SerializeString16Checked(text, buffer.data(), size, position, true));
  ASSERT_TRUE(SerializeBytesChecked(&number, buffer.data(), size, 2, position, true));
  ASSERT_TRUE(SerializeXorString16Checked(scrambled, buffer.data(), size, position, true, 1, "key"));
  // The three writes fill the buffer exactly.
  EXPECT_EQ(position, size);

  std::string textBack, scrambledBack;
  uint16_t numberBack = 0;
  position = 0;
  ASSERT_TRUE(SerializeString16Checked(textBack, buffer.data(), size, position, false));
  ASSERT_TRUE(SerializeBytesChecked(&numberBack, buffer.data(), size, 2, position, false));
  ASSERT_TRUE(SerializeXorString16Checked(scrambledBack, buffer.data(), size, position, false, 1, "key"));
  EXPECT_EQ(textBack, text);
  EXPECT_EQ(numberBack, number);
  EXPECT_EQ(scrambledBack, scrambled);
  EXPECT_EQ(position, size);
}

// Each case must fail and leave the position and the value as they were.
TEST(Serializers, CheckedFormsRefuseOverruns) {
  Bytes lyingLength = {9, 0, 'a', 'b'};  // announces 9 bytes, holds 2
  Bytes halfPrefix = {3};
  Bytes room(4);
  const struct {
    const char* what;
    Bytes* buffer;
    int32_t size;
    int32_t position;
    bool write;
    std::string text;
  } textCases[] = {
      {"length past the end", &lyingLength, 4, 0, false, "keep"},
      {"prefix cut in half", &halfPrefix, 1, 0, false, "keep"},
      {"position past the end", &room, 4, 5, false, "keep"},
      {"negative position", &room, 4, -1, false, "keep"},
      {"read without a buffer", nullptr, 0, 0, false, "keep"},
      {"write past the end", &room, 4, 1, true, "abc"},
      {"text too long to store whole", &room, 4, 0, true, std::string(70000, 'x')},
  };
  // Each case runs through both the plain and the scrambled form, and both must refuse it. The
  // 70000-byte text cannot fit the two-byte length at all.
  for (const auto& c : textCases) {
    for (bool scrambled : {false, true}) {
      std::string text = c.text;
      int32_t position = c.position;
      // A case with no buffer passes null, which a read must refuse.
      uint8_t* data = c.buffer != nullptr ? c.buffer->data() : nullptr;
      const bool ok = scrambled ? SerializeXorString16Checked(text, data, c.size, position, c.write, 0, "k")
                                : SerializeString16Checked(text, data, c.size, position, c.write);
      EXPECT_FALSE(ok) << c.what << (scrambled ? " (scrambled)" : "");
      EXPECT_EQ(position, c.position) << c.what;
      EXPECT_EQ(text, c.text) << c.what;
    }
  }

  std::string text = "ab";
  int32_t position = 0;
  // A negative key start is refused.
  EXPECT_FALSE(SerializeXorString16Checked(text, room.data(), 4, position, true, -1, "k"));

  uint32_t value = 7;
  position = 1;
  // At position 1 only 3 of the 4 bytes remain, so a 4-byte read fails, and a negative count fails
  // too; neither touches the value or the position.
  EXPECT_FALSE(SerializeBytesChecked(&value, room.data(), 4, 4, position, false));
  EXPECT_FALSE(SerializeBytesChecked(&value, room.data(), 4, -2, position, true));
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(position, 1);
  position = 0;
  // From position 0 exactly 4 bytes fit, so the same count now succeeds.
  EXPECT_TRUE(SerializeBytesChecked(&value, room.data(), 4, 4, position, true));
}
