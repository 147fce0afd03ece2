#include <gtest/gtest.h>

#include <string>

#include "core/Utf8.h"

TEST(Utf8, SanitizeMakesArbitraryBytesValid) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"\xC3\xA9", "\xC3\xA9"},  // valid pair kept
      {"\xE9", "\xC3\xA9"},      // lone Latin-1 lead
      {"\x80", "\xE2\x82\xAC"},  // Windows-1252 euro
      {"\x81", ""},              // other 1252 controls dropped
      {"a\x85"
       "b",
       "a\n\rb"},                                // next line
      {"\x7F", ""},                              // delete
      {"\x01\t\n\r ", "\t\n\r "},                // control characters other than these dropped
      {"\xA0", "\xC2\xA0"},                      // 160..191 as Latin-1
      {"\xC0\xC1", "\xC3\x80\xC3\x81"},          // overlong leads as Latin-1
      {"\xC2\x85", ""},                          // C1 control pair dropped whole
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // three-byte sequence kept
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four-byte sequence kept
      {"\xE2\x82", "\xC3\xA2"},                  // cut short: lead as Latin-1, 0x82 dropped
      {"\xF5", "\xC3\xB5"},                      // never a lead
      {std::string("\0x", 2), "x"},              // NUL dropped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SanitizeUtf8(c.in), c.out) << testing::PrintToString(c.in);
  }
}

TEST(Utf8, DecodesToUtf16WithSurrogatePairs) {
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Utf8ToWide("a\xC3\xA9\xE2\x82\xAC"), (std::u16string{u'a', 0xE9, 0x20AC}));
  EXPECT_EQ(Utf8ToWide("\xE9"), (std::u16string{0xE9}));  // cleaned first
  EXPECT_EQ(Utf8ToWide(""), std::u16string());
}

TEST(Utf8, EncodesEachUnitOnItsOwnSurrogatesIncluded) {
  EXPECT_EQ(WideToUtf8(std::u16string{0xD83D, 0xDE00}), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(WideToUtf8(std::u16string{u'a', 0xE9, 0x20AC}), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(WideToUtf8(std::u16string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}),
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
}
