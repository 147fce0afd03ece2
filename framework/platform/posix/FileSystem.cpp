/*
 * Implements the file-system primitives on POSIX hosts: environment variables locate the data
 * folder, and /proc/self/exe locates the executable. Folders and files use mkdir, readdir with
 * stat, rename and fsync. Process checks use kill with signal 0.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

std::string GetPerUserDataFolder(const std::string& name) {
  // The XDG data folder stands in for the local application-data folder.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string folder;
  // Only absolute values are used; a relative XDG_DATA_HOME falls through to HOME, so "/home/u"
  // gives "/home/u/.local/share/<name>/".
  if (data != nullptr && data[0] == '/') {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/share";
  } else {
    return std::string();
  }
  return folder + "/" + name + "/";
}

std::string GetExecutableDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink neither terminates the text nor writes past the buffer, so a length equal to the
  // buffer size may be cut short and is refused.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) {
    return std::string();
  }
  const std::string full(path, static_cast<size_t>(length));
  // The trailing slash is kept: "/opt/app/game" gives "/opt/app/".
  return full.substr(0, full.rfind('/') + 1);
}

// The host keeps no General MIDI bank.
std::string GetSystemMidiSoundBankPath() { return std::string(); }

// mkdir fails with EEXIST for a folder that already exists, which yields false.
bool MakeDirectory(const std::string& path) { return !path.empty() && mkdir(path.c_str(), 0755) == 0; }

std::vector<std::string> FileNamesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    struct stat info;
    // d_name is appended to folder as given, so folder must end in a separator, and an empty
    // folder resolves names in the working folder. stat follows links, so a link to a regular file
    // counts as a file.
    if (stat((folder + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(listing);
  return names;
}

bool MoveFileReplacing(const std::string& source, const std::string& target) {
  // rename replaces an existing target in one step within one file system.
  return std::rename(source.c_str(), target.c_str()) == 0;
}

bool FlushStreamToDisk(std::FILE* stream) { return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0; }

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

bool IsProcessRunning(uint32_t processId) {
  // 0 and ids past the largest pid would name process groups.
  if (processId == 0 || processId > static_cast<uint32_t>(INT_MAX)) {
    return false;
  }
  // Signal 0 only checks the process id; EPERM means the process exists but this process may not
  // signal it.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
