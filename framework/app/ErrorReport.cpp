#include "app/ErrorReport.h"

#include <cstdarg>
#include <cstdio>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/LogMessage.h"

void ReportError(const char* format, ...) {
  char message[4096] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("ERROR: %s", message);
  GetApp()->SetErrorFlag(true);
}

void LogWithSource(const char* level, const char* location, int line, const char* format, ...) {
  char message[4096] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  LogMessage("(%s) %s:%d: %s", level, location, line, message);
  GetApp()->SetErrorFlag(true);
}
