#pragma once

#include "core/TextFormat.h"

// The program-wide log: printf conventions, one line per call, at most 10,239 characters.
void LogMessage(const char* format, ...) CORVEL_PRINTF_FORMAT(1, 2);
