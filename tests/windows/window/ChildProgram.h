#pragma once

#include <windows.h>

#include <string>

// A game program of the build run as a child process, driven as a user would: its window found,
// its log read, clicks posted to it, its window closed.
class ChildProgram {
public:
  // Starts the program (its path) without arguments; Started() says whether it did.
  explicit ChildProgram(const std::string& path);
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  // Closes the handles; a program still running goes on.
  ~ChildProgram();

  bool Started() const { return m_started; }
  // The program's main window once it is shown; null when the program ends or takes a minute.
  HWND WaitForWindow() const;
  // Posts the window's close message and waits up to the time for the program to end: true
  // when it ended, with its exit code.
  bool CloseAndWait(HWND window, DWORD timeoutMs, DWORD& exitCode) const;

private:
  PROCESS_INFORMATION m_process = {};
  bool m_started = false;
};

// Whether the file comes to hold the text within the time.
bool FileComesToHold(const std::string& path, const std::string& text, DWORD timeoutMs);

// A left click at the client position, as the mouse gives it.
void Click(HWND window, int x, int y);
