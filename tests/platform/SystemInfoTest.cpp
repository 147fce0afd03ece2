/*
 * Tests locale codes, local time parts and the answers that are fixed on this platform.
 */
#include <gtest/gtest.h>

#include "platform/SystemInfo.h"

TEST(SystemInfo, LocaleCodesHaveFiveCharactersOrFallBack) {
  // A two-letter language and country are lowercased and joined with '_'. Other inputs, such as a
  // three-letter language or empty text, fall back to en_us.
  EXPECT_EQ(MakeLocaleCode("pt", "BR"), "pt_br");
  EXPECT_EQ(MakeLocaleCode("por", "BR"), "en_us");
  EXPECT_EQ(MakeLocaleCode("", ""), "en_us");
  const std::string code = GetSystemLocaleCode();
  ASSERT_EQ(code.size(), 5u);
  EXPECT_EQ(code[2], '_');
  // The country code is the part after '_'.
  EXPECT_EQ(LocaleCountryCode(), code.substr(3));
}

TEST(SystemInfo, LocalTimeIsInRange) {
  int32_t month = 0, day = 0, year = 0, hour = -1, minute = -1, second = -1;
  GetLocalDateTimeParts(month, day, year, hour, minute, second);
  EXPECT_TRUE(month >= 1 && month <= 12);
  EXPECT_TRUE(day >= 1 && day <= 31);
  EXPECT_GE(year, 2024);
  EXPECT_TRUE(hour >= 0 && hour <= 23);
  EXPECT_TRUE(minute >= 0 && minute <= 59);
  // 60 allows for a leap second.
  EXPECT_TRUE(second >= 0 && second <= 60);
}

TEST(SystemInfo, FixedAnswers) {
  EXPECT_EQ(GetDeviceTypeName(), "PC");
  EXPECT_EQ(GetOSTypeName(), "Windows");
  EXPECT_EQ(GetNoneString(), "none");
  EXPECT_EQ(GetEmptyPlatformString(), "");
  EXPECT_FALSE(PlatformStringQueryStub("anything"));
}
