/*
 * Opens a file or address with its associated program through the shell, and shows an error box
 * when Windows cannot open it.
 */
#include "platform/ShellOpen.h"

#include <cstdint>

#include <windows.h>

#include <shellapi.h>

void ShellOpen(const std::string& target) {
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // Return values of 32 and above are taken as success, and a missing file is passed over
  // silently; other codes lead to the box.
  if (result >= 32 || result == ERROR_FILE_NOT_FOUND) {
    return;
  }
  const std::string message =
      "Windows doesn't know how to open " + target +
      "\n\nYou need to use file explorer and associate this file type with something first.";
  MessageBoxA(GetForegroundWindow(), message.c_str(), target.c_str(), MB_ICONERROR);
}
