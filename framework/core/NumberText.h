#pragma once

#include <cstdint>
#include <string>

// Numbers and time spans as texts for the player.

// The absolute value with decimals (0 to 9) digits cut off, not rounded, "," between groups of
// three integer digits and "-" in front of a negative value: 1234.5 with 2 gives 1,234.50.
std::string FloatToGroupedText(double value, int32_t decimals);
std::string FloatToTextDecimals(float value, int32_t decimals);

// high * 1000000000 + low with thousands separators; billions in low carry into high.
std::string FormatBigNumber(int32_t high, int32_t low);

// A span of seconds. wordy: "1 hour, 2 mins, 5 secs" ("None" for 0, "Now!" when every shown
// unit is 0). Otherwise a clock: "m:ss" under an hour, else "d:hh:mm" (daysForm), "h:mm:ss"
// (showSeconds) or "h:mm".
std::string FormatTimeSpan(uint32_t seconds, bool wordy, bool daysForm, bool showSeconds);
