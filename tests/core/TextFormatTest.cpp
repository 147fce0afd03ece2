#include <gtest/gtest.h>

#include <string>

#include "core/TextFormat.h"

// These run in both builds: the Windows build must write numbers exactly as the host does.
TEST(TextFormat, NumbersReadTheSameOnEveryBuild) {
  EXPECT_EQ(FloatToText(1.5f), "1.5");
  EXPECT_EQ(FloatToText(1234567.0f), "1.23457e+06");
  EXPECT_EQ(FloatToText(0.0001f), "0.0001");
  EXPECT_EQ(FloatToText(0.00001f), "1e-05");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(UIntToText(4294967295u), "4294967295");
  EXPECT_EQ(FormatToString("%.2f|%e|%g|%5.1f", 2.345, 12345.678, 1e-5, -0.25),
            "2.35|1.234568e+04|1e-05| -0.2");
  EXPECT_EQ(FormatToString("%lld %zu", -1234567890123LL, size_t{42}), "-1234567890123 42");
}

TEST(TextFormat, FormatToStringGrowsToFit) {
  const std::string long_text(3000, 'x');
  EXPECT_EQ(FormatToString("%s", long_text.c_str()), long_text);
  EXPECT_EQ(FormatToString("%s", ""), "");
}

TEST(TextFormat, FormatToBufferTerminatesAndCuts) {
  char buffer[8];
  EXPECT_EQ(FormatToBuffer(buffer, sizeof buffer, "%d", 1234), 4);
  EXPECT_STREQ(buffer, "1234");
  EXPECT_EQ(FormatToBuffer(buffer, sizeof buffer, "%s", "longer than eight"), 7);
  EXPECT_STREQ(buffer, "longer ");
  EXPECT_EQ(FormatToBuffer(buffer, 0, "%d", 1), -1);
}

TEST(TextFormat, AFormatThatKeepsFailingStopsGrowing) {
  // A lone surrogate cannot be written as a multibyte character in the C locale: where the
  // formatter refuses it every time, the buffer stops doubling and the text comes back empty.
  const wchar_t unwritable[] = {0xD800, 0};
  const std::string text = FormatToString("%ls", unwritable);
  EXPECT_LE(text.size(), 8u);
}
