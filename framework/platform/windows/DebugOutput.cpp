/*
 * Hands the text unchanged to the Windows debugger output.
 */
#include "platform/DebugOutput.h"

#include <windows.h>

void WriteDebugOutput(const char* text) { OutputDebugStringA(text); }
