/*
 * Formats a report into a fixed stack buffer, writes it to the log and then calls the installed
 * sink, so the error flag is raised only after the line has been logged.
 */
#include "runtime/ErrorReport.h"

#include <atomic>
#include <cstdarg>

#include "runtime/LogMessage.h"

namespace {

// Reports longer than the buffer are cut to fit.
constexpr size_t kReportBufferSize = 4096;

// Atomic so that reports from any thread read a whole pointer while SetErrorSink may replace it.
std::atomic<ErrorSink> g_sink{nullptr};

void RaiseErrorFlag() {
  if (const ErrorSink sink = g_sink.load()) {
    sink();
  }
}

}  // namespace

void ReportError(const char* format, ...) {
  char message[kReportBufferSize] = {};
  va_list arguments;
  va_start(arguments, format);
  FormatToBufferV(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("ERROR: %s", message);
  RaiseErrorFlag();
}

void LogWithSource(const char* level, const char* location, int line, const char* format, ...) {
  char message[kReportBufferSize] = {};
  va_list arguments;
  va_start(arguments, format);
  FormatToBufferV(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("(%s) %s:%d: %s", level, location, line, message);
  RaiseErrorFlag();
}

void SetErrorSink(ErrorSink sink) { g_sink.store(sink); }
