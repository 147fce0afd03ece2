#pragma once

#include <cstdarg>
#include <string>

#include "core/TextFormat.h"

// The program-wide log: printf conventions, one line per call, cut at 10,239 characters. Every
// line goes to the debugger output, then to the log sink when one is installed: the living
// application installs one that adds the line to its console and, ended by CR LF, to "log.txt"
// in the save folder.
void LogMessage(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);
// The same with an argument list (for printf-style logs of the game that end here).
void LogMessageV(const char* format, va_list arguments) CORVEL_PRINTF_FORMAT(1, 0);

// Receives every logged line; it may be called from any thread.
using LogSink = void (*)(const char* line);
// Installs the sink (null: the debugger output only).
void SetLogSink(LogSink sink);

// Appends the text to the file, creating it when absent; an empty text writes nothing and an
// unopenable file is ignored.
void AppendTextToFile(const std::string& text, const std::string& path);
