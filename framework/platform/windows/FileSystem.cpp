/*
 * Windows file-system helpers: folder lookups (per-user data, the executable's folder, the system
 * MIDI sound bank), directory creation, listing of plain files, replacing moves with retries,
 * flushing a stream to the disk and checking whether a process lives. The folder paths returned
 * end in a backslash, so a file name can be appended directly. Functions that can fail report it
 * with an empty string, an empty list or false rather than throwing.
 */
#include "platform/FileSystem.h"

#include <vector>

#include <windows.h>

#include <io.h>

#include <shlobj.h>

std::string GetPerUserDataFolder(const std::string& name) {
  char folder[MAX_PATH] = {};
  if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return std::string();
  }
  return std::string(folder) + "\\" + name + "\\";
}

std::string GetExecutableDirectory() {
  // Grows the buffer until the whole path fits, so a long path is never cut.
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::string();
    }
    // A length equal to the buffer size means the path was cut, so the buffer doubles (260, 520,
    // ...) and the call is repeated.
    if (length < path.size()) {
      const std::string full(path.data(), length);
      const size_t separator = full.find_last_of("\\/");
      // The result keeps its trailing separator; a path with no separator gives an empty string.
      return separator == std::string::npos ? std::string() : full.substr(0, separator + 1);
    }
    path.resize(path.size() * 2);
  }
}

std::string GetSystemMidiSoundBankPath() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  // A length of MAX_PATH or more is the size that was needed, and the buffer then holds no usable
  // path.
  if (length == 0 || length >= MAX_PATH) {
    return std::string();
  }
  return std::string(folder, length) + "\\drivers\\gm.dls";
}

bool MakeDirectory(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  // With a zero size the call returns the size needed, terminator included; the second call must
  // then return less than that size.
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return false;
  }
  std::vector<char> full(needed);
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return false;
  }
  return CreateDirectoryA(full.data(), nullptr) != 0;
}

std::vector<std::string> FileNamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  // The folder must already end in a separator; "*" matches every entry, and subfolders, "." and
  // ".." among them, are skipped.
  const HANDLE listing = FindFirstFileA((folder + "*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.emplace_back(entry.cFileName);
    }
  } while (FindNextFileA(listing, &entry) != 0);
  FindClose(listing);
  return names;
}

bool MoveFileReplacing(const std::string& source, const std::string& target) {
  // Another process's move over the same target, or a reader that does not share deletion,
  // holds the target for a moment; the move is tried again for a short while.
  constexpr int kAttempts = 25;
  constexpr DWORD kPauseMs = 4;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
      return true;
    }
    const DWORD error = GetLastError();
    // Errors other than these two fail at once; after 25 attempts with 4 ms pauses, about 100 ms
    // of waiting, the move gives up.
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kAttempts) {
      return false;
    }
    Sleep(kPauseMs);
  }
}

bool FlushStreamToDisk(std::FILE* stream) {
  if (std::fflush(stream) != 0) {
    return false;
  }
  // fflush only moves the C library's buffer into the system; FlushFileBuffers then writes the
  // system's cache of the file to the device.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

bool IsProcessRunning(uint32_t processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (process == nullptr) {
    // A process of another user or a protected one is there, only closed to us.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  // A zero-timeout wait: a signalled handle means the process has already exited.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}
