#pragma once

#include <windows.h>

#include <string>

// A game program of the build run as a child process, driven as a user would: its window found,
// its log read, clicks posted to it.

// The program's main window once it is shown; null when the program ends or takes a minute.
HWND WaitForProgramWindow(const PROCESS_INFORMATION& program);

// Whether the file comes to hold the text within the time.
bool FileComesToHold(const std::string& path, const std::string& text, DWORD timeoutMs);

// A left click at the client position, as the mouse gives it.
void Click(HWND window, int x, int y);
