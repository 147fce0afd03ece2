#include "app/LogMessage.h"

#include <cstdarg>
#include <cstdio>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "platform/DebugOutput.h"

void LogMessage(const char* format, ...) {
  char line[10240] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  WriteDebugOutput(line);
  WriteDebugOutput("\n");
  if (IsAppAlive()) {
    GetApp()->GetConsole().AddLine(line);
  }
}
