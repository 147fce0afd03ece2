/*
 * Produces the id of a process that has already exited, by starting a child that does nothing and
 * waiting for it to end.
 */
#include "support/EndedProcess.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

uint32_t EndedProcessId() {
#ifdef _WIN32
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return 0;
  }
  // A full path to cmd.exe keeps the program from being searched for in other folders.
  const std::string program = std::string(folder) + "\\cmd.exe";
  // Kept in a modifiable string because CreateProcessA may write into the command line.
  std::string commandLine = "cmd.exe /c exit 0";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                     nullptr, &startup, &process) == 0) {
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // The id stays taken while a handle to the process is open.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
#else
  const pid_t child = fork();
  if (child == 0) {
    // The child leaves with _exit, so it runs no exit handlers and flushes no stdio buffers
    // inherited from the parent.
    _exit(0);
  }
  if (child < 0) {
    return 0;
  }
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<uint32_t>(child);
#endif
}
