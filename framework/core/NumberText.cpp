/*
 * Formats numbers and time spans for display on top of FormatToString and UIntToText. Digit
 * grouping is shared by the decimal and big-number forms, and AppendUnit builds the wordy time
 * span one unit at a time.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/TextFormat.h"

namespace {

// Puts "," between groups of three digits, counted from the right.
std::string GroupThousands(const std::string& digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma comes before digit i when the number of digits from i onward is a multiple of three:
    // for "1234567" that is i=1 and i=4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[i];
  }
  return grouped;
}

void AppendUnit(std::string& text, uint32_t count, const char* one, const char* many) {
  // A unit of zero is left out, and the first unit shown gets no separator.
  if (count == 0) {
    return;
  }
  if (!text.empty()) {
    text += ", ";
  }
  text += UIntToText(count);
  text += count == 1 ? one : many;
}

}  // namespace

std::string FloatToGroupedText(double value, int32_t decimals) {
  decimals = std::clamp(decimals, 0, 9);
  // Nine decimals are printed and the wanted ones cut from them: 1.999 with 2 gives 1.99.
  const std::string printed = FormatToString("%.9f", std::fabs(value));
  const size_t point = printed.find('.');
  std::string text = value < 0 ? "-" : "";
  text += GroupThousands(printed.substr(0, point));
  // With 0 decimals the point is left out as well.
  if (decimals > 0 && point != std::string::npos) {
    text += printed.substr(point, static_cast<size_t>(decimals) + 1);
  }
  return text;
}

std::string FloatToTextDecimals(float value, int32_t decimals) { return FloatToGroupedText(value, decimals); }

std::string FormatBigNumber(int32_t high, int32_t low) {
  constexpr int64_t kBillion = 1000000000;
  int64_t wideHigh = high;
  int64_t wideLow = low;
  // Only the billions of the low part carry: high 1 and low 2000000000 become high 3 and low 0,
  // giving 3,000,000,000.
  if (wideLow >= kBillion) {
    wideHigh += wideLow / kBillion;
    wideLow %= kBillion;
  }
  if (wideHigh <= 0) {
    return FloatToGroupedText(static_cast<double>(wideLow), 0);
  }
  const std::string lowDigits =
      FormatToString("%09lld", static_cast<long long>(std::max<int64_t>(wideLow, 0)));
  return FormatToString("%lld,", static_cast<long long>(wideHigh)) + GroupThousands(lowDigits);
}

std::string FormatTimeSpan(uint32_t seconds, bool wordy, bool daysForm, bool showSeconds) {
  const uint32_t days = seconds / 86400;
  const uint32_t totalHours = seconds / 3600;
  const uint32_t hours = totalHours % 24;
  const uint32_t minutes = seconds / 60 % 60;
  const uint32_t secs = seconds % 60;
  if (wordy) {
    if (seconds == 0) {
      return "None";
    }
    std::string text;
    AppendUnit(text, days, " day", " days");
    AppendUnit(text, hours, " hour", " hours");
    AppendUnit(text, minutes, " min", " mins");
    if (showSeconds) {
      AppendUnit(text, secs, " secs", " secs");
    }
    return text.empty() ? "Now!" : text;
  }
  // Under an hour the clock shows only minutes and seconds: 125 seconds gives 2:05.
  if (totalHours == 0) {
    return FormatToString("%u:%02u", minutes, secs);
  }
  if (daysForm) {
    // 90060 seconds gives 1:01:01.
    return FormatToString("%u:%02u:%02u", days, hours, minutes);
  }
  if (showSeconds) {
    // The hours are totals, not wrapped at a day: 90000 seconds gives 25:00:00.
    return FormatToString("%u:%02u:%02u", totalHours, minutes, secs);
  }
  return FormatToString("%u:%02u", totalHours, minutes);
}
