/*
 * Both reporters format into a zeroed 4096-byte stack buffer, log the text with their own prefix,
 * then raise the application's error flag.
 */
#include "app/ErrorReport.h"

#include <cstdarg>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/LogMessage.h"

namespace {

// Reports longer than the buffer are cut to fit.
constexpr size_t kReportBufferSize = 4096;

}  // namespace

void ReportError(const char* format, ...) {
  char message[kReportBufferSize] = {};
  va_list arguments;
  va_start(arguments, format);
  FormatToBufferV(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("ERROR: %s", message);
  // GetApp creates the application on its first call, so even an early report has a flag to raise.
  GetApp()->SetErrorFlag(true);
}

void LogWithSource(const char* level, const char* location, int line, const char* format, ...) {
  char message[kReportBufferSize] = {};
  va_list arguments;
  va_start(arguments, format);
  FormatToBufferV(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("(%s) %s:%d: %s", level, location, line, message);
  GetApp()->SetErrorFlag(true);
}
