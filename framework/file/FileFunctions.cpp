#include "file/FileFunctions.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <new>
#include <optional>

#include "core/ByteUtils.h"
#include "core/FileNames.h"
#include "file/FileSourceList.h"
#include "file/File_Default.h"
#include "platform/FileSystem.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

constexpr char kTemporarySuffix[] = ".tmp";

// "<path>.<process id>-<n>.tmp"
std::string TemporaryPath(const std::string& path, uint32_t processId, uint32_t save) {
  return path + "." + std::to_string(processId) + "-" + std::to_string(save) + kTemporarySuffix;
}

// Reads the decimal digits at text[at...] into value (at most 32 bits); false when there are none
// or too many.
bool ReadDigits(const std::string& text, size_t& at, uint32_t& value) {
  const size_t start = at;
  uint64_t number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number = number * 10 + static_cast<uint64_t>(text[at] - '0');
    if (number > UINT32_MAX) {
      return false;
    }
  }
  value = static_cast<uint32_t>(number);
  return at > start;
}

// The process id in the name of one of fileName's temporary files, or nothing when the name is
// not one.
std::optional<uint32_t> SaverOfTemporaryFile(const std::string& name, const std::string& fileName) {
  const std::string suffix = kTemporarySuffix;
  if (name.size() <= fileName.size() + 1 + suffix.size() || name.compare(0, fileName.size(), fileName) != 0 ||
      name[fileName.size()] != '.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  const std::string middle =
      name.substr(fileName.size() + 1, name.size() - fileName.size() - 1 - suffix.size());
  size_t at = 0;
  uint32_t processId = 0;
  uint32_t save = 0;
  if (!ReadDigits(middle, at, processId) || at == middle.size() || middle[at++] != '-' ||
      !ReadDigits(middle, at, save) || at != middle.size()) {
    return std::nullopt;
  }
  return processId;
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, std::unique_ptr<uint8_t[]>& buffer, int32_t& size) {
  File_Default file;
  if (!file.Open(path, IFile::kModeRead)) {
    return FileReadResult::kCannotOpen;
  }
  const int32_t fileSize = file.GetSize();
  if (fileSize < 0 || fileSize == INT32_MAX) {
    return FileReadResult::kReadFailed;
  }
  std::unique_ptr<uint8_t[]> read(new (std::nothrow) uint8_t[static_cast<size_t>(fileSize) + 1]);
  if (read == nullptr) {
    return FileReadResult::kOutOfMemory;
  }
  read[fileSize] = 0;
  // A file that shrank since it was sized comes up short, and is refused.
  if (fileSize > 0 && file.Read(read.get(), fileSize) != 1) {
    return FileReadResult::kReadFailed;
  }
  buffer = std::move(read);
  size = fileSize;
  return FileReadResult::kRead;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size) {
  if (size > INT32_MAX) {
    return false;
  }
  RemoveAbandonedTemporaryFiles(path);
  // A name of this process and call alone: two programs (or threads) that save the same file
  // at once must not write into one temporary file.
  static std::atomic<uint32_t> saves{0};
  const std::string temporary = TemporaryPath(path, CurrentProcessId(), ++saves);
  File_Default file;
  if (!file.Open(temporary, IFile::kModeWrite)) {
    return false;
  }
  const int32_t count = static_cast<int32_t>(size);
  const bool written = count == 0 || file.Write(data, count) == count;
  // On the disk before the move, so that a power cut cannot leave an empty or partial file
  // under the name.
  const bool flushed = written && file.FlushToDisk();
  const bool closed = file.Close();
  if (!flushed || !closed || !MoveFileReplacing(temporary, path)) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void RemoveAbandonedTemporaryFiles(const std::string& path) {
  const std::string folder = FolderOfPath(path);
  const std::string fileName = path.substr(folder.size());
  if (fileName.empty()) {
    return;
  }
  for (const std::string& name : FileNamesInFolder(folder)) {
    const std::optional<uint32_t> saver = SaverOfTemporaryFile(name, fileName);
    if (saver && !IsProcessRunning(*saver) && std::remove((folder + name).c_str()) == 0) {
      LogMessage("Removed %s%s, left by a save that did not finish", folder.c_str(), name.c_str());
    }
  }
}

bool FileExists(const std::string& name) {
  return FileExistsInSources(FileSourceList::Instance(), name, false);
}

int32_t FileSizeOf(const std::string& name) {
  File_Default file;
  if (!file.Open(name, IFile::kModeRead)) {
    LogMessage("Unable to open %s to get file size", name.c_str());
    return -1;
  }
  return file.GetSize();
}

std::unique_ptr<uint8_t[]> LoadFileToMemoryEx(const std::string& name, uint32_t& size, bool useSaveFolder,
                                              bool addPrefix) {
  size = 0;
  std::string path = name;
  if (addPrefix) {
    path = (useSaveFolder ? GetSaveFolderPath() : GetAppBaseDirectory()) + name;
  }
  std::unique_ptr<uint8_t[]> buffer;
  int32_t fileSize = 0;
  switch (ReadWholeFile(path, buffer, fileSize)) {
    case FileReadResult::kRead: size = static_cast<uint32_t>(fileSize); break;
    case FileReadResult::kOutOfMemory: size = 0xFFFFFFFFu; break;
    case FileReadResult::kCannotOpen:
    case FileReadResult::kReadFailed: break;
  }
  return buffer;
}

std::unique_ptr<uint8_t[]> LoadFileToMemory(const std::string& name, uint32_t& size, bool) {
  return LoadFileToMemoryEx(name, size, false, false);
}

uint32_t HashFileContents(const std::string& name) {
  int32_t size = 0;
  const std::unique_ptr<uint8_t[]> bytes =
      LoadWholeFile(FileSourceList::Instance(), name, size, false, false);
  if (bytes == nullptr) {
    return 0;
  }
  return HashBytes(bytes.get(), size);
}
