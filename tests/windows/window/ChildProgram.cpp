/*
 * Runs a program as a child process and drives it from outside. The constructor starts it with
 * CreateProcessA. WaitForWindow polls EnumWindows for a visible "AppClass" window owned by that
 * process id. CloseAndWait posts WM_CLOSE and waits on the process handle for its exit code. The
 * destructor closes both handles without ending the process. The PROCESS_INFORMATION filled at
 * start is the state these methods share, and both queries return null or false when the start
 * failed. FileComesToHold and Click stand apart: one polls a file for a text, the other posts a
 * left click.
 */
#include "ChildProgram.h"

#include <fstream>
#include <iterator>

namespace {

// Counted as the sum of 100 ms steps in WaitForWindow, not as clock time.
constexpr DWORD kWindowTimeoutMs = 60000;

struct WindowSearch {
  DWORD processId;
  HWND window;
};

// Returning FALSE stops EnumWindows at the first match, which is left in search->window; TRUE goes
// on to the next window.
BOOL CALLBACK FindProgramWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (processId == search->processId && std::string(className) == "AppClass" && IsWindowVisible(window)) {
    search->window = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ChildProgram::ChildProgram(const std::string& path) {
  // The quoted path is the command line's first word, so spaces in the path do not split it.
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  m_started = CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &m_process) != FALSE;
}

ChildProgram::~ChildProgram() {
  if (m_started) {
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
  }
}

HWND ChildProgram::WaitForWindow() const {
  for (DWORD waited = 0; m_started && waited < kWindowTimeoutMs; waited += 100) {
    WindowSearch search = {m_process.dwProcessId, nullptr};
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    // Ends early when the window appears or when the process exits during the 100 ms wait; in the
    // second case the result is null.
    if (search.window != nullptr || WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0) {
      return search.window;
    }
  }
  return nullptr;
}

bool ChildProgram::CloseAndWait(HWND window, DWORD timeoutMs, DWORD& exitCode) const {
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (!m_started || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    return false;
  }
  return GetExitCodeProcess(m_process.hProcess, &exitCode) != FALSE;
}

bool FileComesToHold(const std::string& path, const std::string& text, DWORD timeoutMs) {
  // Real time, not the sum of the sleeps: reading a long log takes time of its own under load.
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    // A file that does not exist yet reads as empty, so the loop keeps polling until the time is
    // up.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos) {
      return true;
    }
    if (GetTickCount64() - start >= timeoutMs) {
      return false;
    }
    Sleep(100);
  }
}

void Click(HWND window, int x, int y) {
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
