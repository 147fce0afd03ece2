#pragma once

#include "core/TextFormat.h"

// Logs "ERROR: <message>" and raises the application's error flag (through the error sink).
void ReportError(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);

// Logs "(<level>) <location>:<line>: <message>" and raises the application's error flag;
// level is "ERROR" or "WARNING".
void LogWithSource(const char* level, const char* location, int line, const char* format, ...)
    CORVEL_PRINTF_FORMAT(4, 5);

// Called after each report has been logged; the living application installs one that raises its
// error flag.
using ErrorSink = void (*)();
// Installs the sink (null: reports are only logged).
void SetErrorSink(ErrorSink sink);
