#pragma once

// Sends text to the debugger's output (Windows) or to standard error (host build).
void WriteDebugOutput(const char* text);
