/*
 * Writes each log line to the debug output, and while the application lives also to its console
 * and to log.txt in the save folder.
 */
#include "app/LogMessage.h"

#include <cstdarg>
#include <cstdio>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/SaveFolder.h"
#include "platform/DebugOutput.h"

void LogMessage(const char* format, ...) {
  char line[10240] = {};
  va_list arguments;
  va_start(arguments, format);
  FormatToBufferV(line, sizeof line, format, arguments);
  va_end(arguments);
  WriteDebugOutput(line);
  WriteDebugOutput("\n");
  if (IsAppAlive()) {
    GetApp()->GetConsole().AddLine(line);
    // The file is opened in binary mode, so "\r\n" is written as it stands.
    AppendTextToFile(std::string(line) + "\r\n", GetSaveFolderPath() + "log.txt");
  }
}

void AppendTextToFile(const std::string& text, const std::string& path) {
  // Empty text opens no file, and a file that cannot be opened drops the text silently.
  if (text.empty()) {
    return;
  }
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}
