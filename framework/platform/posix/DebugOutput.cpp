/*
 * Writes debug text to standard error unchanged, adding no newline.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

void WriteDebugOutput(const char* text) { std::fputs(text, stderr); }
