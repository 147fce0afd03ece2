/*
 * Checks the text forms of numbers: grouped decimals, big numbers held as a count of billions plus
 * a remainder, and time spans shown as words or as clock readings. The expected strings show that
 * decimals are cut rather than rounded, and that a remainder of a billion or more carries into the
 * billions. They also show that the clock form can split off days or let the hours run past 24.
 */
#include <gtest/gtest.h>

#include "core/NumberText.h"

TEST(NumberText, GroupedDecimalsAreCutNotRounded) {
  EXPECT_EQ(FloatToTextDecimals(1234.5f, 2), "1,234.50");
  // 2.999 with no decimals gives 2, not 3, because the digits past the asked count are dropped.
  EXPECT_EQ(FloatToTextDecimals(2.999f, 0), "2");
  EXPECT_EQ(FloatToTextDecimals(2.999f, 2), "2.99");
  // A small negative value cut to two decimals keeps its minus sign.
  EXPECT_EQ(FloatToTextDecimals(-0.004f, 2), "-0.00");
  EXPECT_EQ(FloatToTextDecimals(1234567.0f, 0), "1,234,567");
  EXPECT_EQ(FloatToGroupedText(-1234567.0, 1), "-1,234,567.0");
  EXPECT_EQ(FloatToGroupedText(999.0, 0), "999");
  EXPECT_EQ(FloatToGroupedText(1.25, 9), "1.250000000");
  // 1e300 has 301 integer digits, and grouping adds (301 - 1) / 3 = 100 commas, so the text is 401
  // characters.
  EXPECT_EQ(FloatToGroupedText(1e300, 0).size(), 401u);  // no fixed buffer to overrun
}

TEST(NumberText, BigNumbersCarryBillions) {
  EXPECT_EQ(FormatBigNumber(0, 1234567), "1,234,567");
  EXPECT_EQ(FormatBigNumber(12, 5), "12,000,000,005");
  // The remainder 1,500,000,000 carries one billion, giving 1 + 1 = 2 billions with 500,000,000
  // left.
  EXPECT_EQ(FormatBigNumber(1, 1500000000), "2,500,000,000");
  EXPECT_EQ(FormatBigNumber(0, 1000000000), "1,000,000,000");
  // A negative remainder shows as zeros under the billions.
  EXPECT_EQ(FormatBigNumber(3, -5), "3,000,000,000");
  // The remainder 2,147,483,647 carries two billions, giving 2147483649 billions, which print
  // whole without commas.
  EXPECT_EQ(FormatBigNumber(INT32_MAX, INT32_MAX), "2147483649,147,483,647");
}

TEST(NumberText, TimeSpansAsWords) {
  EXPECT_EQ(FormatTimeSpan(3725, true, false, true), "1 hour, 2 mins, 5 secs");
  EXPECT_EQ(FormatTimeSpan(3725, true, false, false), "1 hour, 2 mins");
  // Without the seconds flag, a span under a minute reads Now!
  EXPECT_EQ(FormatTimeSpan(59, true, false, false), "Now!");
  EXPECT_EQ(FormatTimeSpan(1, true, false, true), "1 secs");
  EXPECT_EQ(FormatTimeSpan(0, true, false, true), "None");
  // Parts that are zero, here the hours, are left out, and one minute is written in the singular.
  EXPECT_EQ(FormatTimeSpan(2 * 86400 + 60, true, false, false), "2 days, 1 min");
  EXPECT_EQ(FormatTimeSpan(86400 + 7200, true, false, false), "1 day, 2 hours");
}

TEST(NumberText, TimeSpansAsClocks) {
  // Under an hour the clock shows minutes and seconds, 125 as 2:05. From an hour up it shows hours
  // and minutes, 3725 as 1:02, unless the fourth argument adds the seconds.
  EXPECT_EQ(FormatTimeSpan(125, false, false, false), "2:05");
  EXPECT_EQ(FormatTimeSpan(3725, false, false, false), "1:02");
  EXPECT_EQ(FormatTimeSpan(3725, false, false, true), "1:02:05");
  // 90061 is 1 day, 1 hour, 1 minute and 1 second. With the third argument the day becomes the
  // leading field; without it the hours run on to 25.
  EXPECT_EQ(FormatTimeSpan(90061, false, true, false), "1:01:01");
  EXPECT_EQ(FormatTimeSpan(90061, false, false, true), "25:01:01");
  // 4294967295 seconds is 1193046 hours and 28 minutes, so the hours field has no width limit.
  EXPECT_EQ(FormatTimeSpan(4294967295u, false, false, false), "1193046:28");
}
