/*
 * Formats printf-style text into a growing buffer or into a caller's fixed buffer, and turns
 * numbers into text through a default std::ostringstream.
 */
#include "core/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// A format that keeps failing (an encoding error, say) gets no more room after this.
constexpr size_t kMaxFormatBuffer = size_t{1} << 24;

template <typename T>
std::string StreamText(T value) {
  // A fresh default stream on each call means no flags or precision set elsewhere carry over, so
  // floats get six significant digits.
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

}  // namespace

std::string FormatToString(const char* format, ...) {
  std::vector<char> buffer(1024);
  for (;;) {
    // The argument list is started anew on every pass because vsnprintf uses it up: a
    // 1500-character result fails the 1024-byte pass, which returns 1500, so the second pass gets
    // 1501 bytes and fits.
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (written >= 0 && static_cast<size_t>(written) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(written));
    }
    // A negative result gives no length, so the buffer doubles until it would pass the 16 MiB cap,
    // and the call then gives an empty text.
    const size_t needed = written < 0 ? buffer.size() * 2 : static_cast<size_t>(written) + 1;
    if (needed > kMaxFormatBuffer) {
      return std::string();
    }
    buffer.resize(needed);
  }
}

int32_t FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int32_t written = FormatToBufferV(buffer, size, format, arguments);
  va_end(arguments);
  return written;
}

int32_t FormatToBufferV(char* buffer, size_t size, const char* format, va_list arguments) {
  if (size == 0) {
    return -1;
  }
  const int written = std::vsnprintf(buffer, size, format, arguments);
  if (written < 0) {
    buffer[0] = '\0';
    return -1;
  }
  // vsnprintf reports the full length even when it cut the text; this returns what the buffer
  // holds instead, so size 8 and an 11-character text give 7.
  return static_cast<size_t>(written) < size ? written : static_cast<int32_t>(size - 1);
}

std::string IntToText(int32_t value) { return StreamText(value); }

std::string UIntToText(uint32_t value) { return StreamText(value); }

std::string FloatToText(float value) { return StreamText(value); }
