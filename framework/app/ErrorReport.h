#pragma once

#include "core/TextFormat.h"

// Logs "ERROR: <message>" and raises the application's error flag.
void ReportError(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);

// Logs "(<level>) <location>:<line>: <message>" and raises the application's error flag;
// level is "ERROR" or "WARNING".
void LogWithSource(const char* level, const char* location, int line, const char* format, ...)
    CORVEL_PRINTF_FORMAT(4, 5);
