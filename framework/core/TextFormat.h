#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Every text form of a number in the framework goes through these, so both builds agree.

// mingw formats through its C99 printf family, so its format checks follow gnu_printf.
#if defined(__MINGW32__)
#define CORVEL_PRINTF_FORMAT(formatIndex, firstArgument) \
  __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define CORVEL_PRINTF_FORMAT(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define CORVEL_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

// printf conventions, any length.
std::string FormatToString(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);

// Formats into the caller's buffer (always terminated, cut to fit); returns the characters
// written, or -1 when the format fails.
int32_t FormatToBuffer(char* buffer, size_t size, const char* format, ...) CORVEL_PRINTF_FORMAT(3, 4);
// The same with an argument list; a failed format leaves an empty text.
int32_t FormatToBufferV(char* buffer, size_t size, const char* format, va_list arguments)
    CORVEL_PRINTF_FORMAT(3, 0);

// Written as a standard output stream writes them by default: -42, 4294967295, 1.5, 1.23457e+06.
std::string IntToText(int32_t value);
std::string UIntToText(uint32_t value);
std::string FloatToText(float value);
