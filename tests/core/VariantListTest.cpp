/*
 * Checks VariantList, a fixed row of Variant items indexed from 0, covering building one from up
 * to three variants, whole-list assignment, shifting a tail forward, and decoding with
 * ReadFromBytes. The mixed case shows the byte form: an entry count, then entries of item index,
 * kind and value. Fixed-size values follow directly, and text carries a four-byte length before
 * its characters. Decoding returns success and reports the bytes used through its out parameter.
 * The refusal table expects that count reset to 0 and a log line naming the fault.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/VariantList.h"
#include "support/LogCapture.h"

namespace {

// Copies the host's float representation, so the encodings below carry floats in the machine's
// byte order.
std::vector<uint8_t> FloatBytes(float value) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

}  // namespace

// Items past the three given stay unset, so IsSet is false for each of them up to kSize.
TEST(VariantList, MakeCopiesTheGivenVariantsAndLeavesTheRestUnset) {
  const VariantList list = MakeVariantList3(Variant(Vec2(1, 2)), Variant("abc"), Variant(int32_t{-4}));
  EXPECT_EQ(list[0].GetKind(), VARIANT_VEC2);
  EXPECT_EQ(list[1].GetText(), "abc");
  EXPECT_EQ(list[2].GetKind(), VARIANT_INT32);
  for (int i = 3; i < VariantList::kSize; ++i) {
    EXPECT_FALSE(list[i].IsSet());
  }
}

// The count is cleared after the setup write, so only the assignment is counted: target[4] ends
// unset and fires exactly once, though source holds nothing there.
TEST(VariantList, AssignCopiesWholeAndFiresEachVariantOnce) {
  VariantList target;
  int changes = 0;
  target[4].ChangeSignal().connect([&](Variant*) { ++changes; });
  target[4].SetFloat(9);
  changes = 0;
  VariantList source = MakeVariantList1(Variant("x"));
  target.Assign(source);
  EXPECT_EQ(target[0].GetText(), "x");
  EXPECT_FALSE(target[4].IsSet());
  EXPECT_EQ(changes, 1);
}

// With an offset of 1, source items 1 onward land in target from 0, so target[i] holds i + 1, and
// the slot at 6 keeps its text. With an offset of 7 nothing is copied and empty stays unset.
TEST(VariantList, CopyTailShiftsTowardsTheFront) {
  VariantList source;
  for (int i = 0; i < VariantList::kSize; ++i) {
    source[i].SetInt32(i);
  }
  VariantList target;
  target[6].SetText("untouched");
  source.CopyTailTo(target, 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(target[i].GetInt32(), i + 1);
  }
  EXPECT_EQ(target[6].GetText(), "untouched");

  VariantList empty;
  source.CopyTailTo(empty, 7);
  EXPECT_FALSE(empty[0].IsSet());
}

TEST(VariantList, ReadFromBytesAcceptsWellFormedEncodings) {
  VariantList list;
  // Starts at 99 so the test can see the decoder overwrite it.
  size_t consumed = 99;
  const uint8_t empty[] = {0};
  // A lone zero count is a valid empty list one byte long.
  EXPECT_TRUE(list.ReadFromBytes(empty, sizeof empty, consumed));
  EXPECT_EQ(consumed, 1u);

  // One entry: index 2, a kind byte, a four-byte length of 3, then "abc", so 1 + 1 + 1 + 4 + 3 =
  // 10 bytes are consumed.
  const uint8_t text[] = {1, 2, 2, 3, 0, 0, 0, 'a', 'b', 'c'};
  EXPECT_TRUE(list.ReadFromBytes(text, sizeof text, consumed));
  EXPECT_EQ(consumed, 10u);
  EXPECT_EQ(list[2].GetKind(), VARIANT_TEXT);
  EXPECT_EQ(list[2].GetText(), "abc");

  // Every fixed-size kind, and an index named twice: the later entry wins.
  std::vector<uint8_t> mixed = {6, 0, VARIANT_FLOAT};
  for (uint8_t b : FloatBytes(1.5f))
    mixed.push_back(b);
  // The bytes 0x78, 0x56, 0x34, 0x12 read back as 0x12345678, so integers are little-endian; 0xFE
  // FF FF FF reads as -2 in two's complement.
  mixed.insert(mixed.end(), {1, VARIANT_UINT32, 0x78, 0x56, 0x34, 0x12});
  mixed.insert(mixed.end(), {2, VARIANT_INT32, 0xFE, 0xFF, 0xFF, 0xFF});
  mixed.insert(mixed.end(), {3, VARIANT_VEC2});
  for (float f : {1.0f, 2.0f})
    for (uint8_t b : FloatBytes(f))
      mixed.push_back(b);
  mixed.insert(mixed.end(), {4, VARIANT_RECT});
  for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
    for (uint8_t b : FloatBytes(f))
      mixed.push_back(b);
  mixed.insert(mixed.end(), {0, VARIANT_VEC3});
  for (float f : {7.0f, 8.0f, 9.0f})
    for (uint8_t b : FloatBytes(f))
      mixed.push_back(b);
  VariantList all;
  int changes = 0;
  // Only item 1 has a listener, and its single entry gives a single notification.
  all[1].ChangeSignal().connect([&](Variant*) { ++changes; });
  // Item 0 is written twice, first as a float and then as a Vec3, and the Vec3 is what remains.
  ASSERT_TRUE(all.ReadFromBytes(mixed.data(), mixed.size(), consumed));
  EXPECT_EQ(consumed, mixed.size());
  EXPECT_EQ(all[0].GetVec3(), Vec3(7, 8, 9));
  EXPECT_EQ(all[1].GetUInt32(), 0x12345678u);
  EXPECT_EQ(all[2].GetInt32(), -2);
  EXPECT_EQ(all[3].GetVec2(), Vec2(1, 2));
  EXPECT_EQ(all[4].GetRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(changes, 1);
  // The six entries touch items 0 to 4 only, so item 5 stays unset.
  EXPECT_FALSE(all[5].IsSet());
}

TEST(VariantList, ReadFromBytesRefusesBadInputWithoutConsuming) {
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // The huge-length case declares 0xFFFFFFFF characters with one byte behind it, and it must get
  // the same past-the-end refusal as a short read. Index 7 is refused by name. The unset, entity
  // and component kinds, and kind code 10, are refused as unknown.
  const Case cases[] = {
      {"no count", {}, "no entry count"},
      {"entry missing", {1}, "truncated"},
      {"kind missing", {1, 0}, "truncated"},
      {"value cut short", {1, 0, VARIANT_FLOAT, 0, 0}, "past the end"},
      {"text length cut short", {1, 0, VARIANT_TEXT, 3, 0}, "past the end"},
      {"text past the end", {1, 0, VARIANT_TEXT, 4, 0, 0, 0, 'a', 'b'}, "past the end"},
      {"huge text length", {1, 0, VARIANT_TEXT, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, "past the end"},
      {"index above 6", {1, 7, VARIANT_INT32, 1, 0, 0, 0}, "names item 7"},
      {"entity kind", {1, 0, VARIANT_ENTITY}, "unknown var type"},
      {"component kind", {1, 0, VARIANT_COMPONENT}, "unknown var type"},
      {"unset kind", {1, 0, VARIANT_UNSET}, "unknown var type"},
      {"kind above 9", {1, 0, 10}, "unknown var type"},
  };
  // Each case gets a fresh list and log capture, so one case's log text cannot satisfy another.
  for (const Case& c : cases) {
    LogCapture log;
    VariantList list;
    size_t consumed = 99;
    EXPECT_FALSE(list.ReadFromBytes(c.bytes.data(), c.bytes.size(), consumed)) << c.why;
    EXPECT_EQ(consumed, 0u) << c.why;
    EXPECT_TRUE(log.Contains(c.logged)) << c.why;
  }
}

// Decoding writes items as it goes: the first entry sets item 0 to 5 before the entity kind of the
// second fails the call, and item 0 keeps that value.
TEST(VariantList, EntriesBeforeAFaultStaySet) {
  const uint8_t bytes[] = {2, 0, VARIANT_INT32, 5, 0, 0, 0, 1, VARIANT_ENTITY};
  VariantList list;
  size_t consumed = 0;
  EXPECT_FALSE(list.ReadFromBytes(bytes, sizeof bytes, consumed));
  EXPECT_EQ(list[0].GetInt32(), 5);
}
