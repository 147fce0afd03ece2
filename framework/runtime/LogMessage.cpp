/*
 * Formats each line once into a zeroed stack buffer and hands the same text to the debugger output
 * and to the installed sink; the sink gets it without the trailing newline.
 */
#include "runtime/LogMessage.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/DebugOutput.h"

namespace {

std::atomic<LogSink> g_sink{nullptr};

}  // namespace

void LogMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogMessageV(format, arguments);
  va_end(arguments);
}

void LogMessageV(const char* format, va_list arguments) {
  char line[10240] = {};
  FormatToBufferV(line, sizeof line, format, arguments);
  WriteDebugOutput(line);
  WriteDebugOutput("\n");
  if (const LogSink sink = g_sink.load()) {
    sink(line);
  }
}

void SetLogSink(LogSink sink) { g_sink.store(sink); }

void AppendTextToFile(const std::string& text, const std::string& path) {
  if (text.empty()) {
    return;
  }
  // Binary append mode writes the text byte for byte, so line endings stay as the caller wrote
  // them.
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}
