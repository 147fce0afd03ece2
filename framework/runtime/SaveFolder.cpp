/*
 * Builds paths under the per-user save folder; GetSaveFolderPath tries to create the folder on
 * every call, so callers need no separate setup.
 */
#include "runtime/SaveFolder.h"

#include <cerrno>
#include <cstdio>

#include "platform/FileSystem.h"
#include "runtime/LogMessage.h"

std::string GetSaveFolderPath() {
  const std::string folder = GetPerUserDataFolder(GetAppName());
  if (!folder.empty()) {
    MakeDirectory(folder);  // fails harmlessly when it exists
  }
  return folder;
}

void DeleteFileInSaveFolder(const std::string& name, bool inSaveFolder) {
  const std::string path = inSaveFolder ? GetSaveFolderPath() + name : name;
  if (std::remove(path.c_str()) != 0 && errno == EACCES) {
    LogMessage("%s is read only", name.c_str());
  }
}
