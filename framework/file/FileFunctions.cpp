#include "file/FileFunctions.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <new>

#include "core/ByteUtils.h"
#include "file/FileSourceList.h"
#include "file/File_Default.h"
#include "platform/FileSystem.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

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
  // A name of this process and call alone: two programs (or threads) that save the same file
  // at once must not write into one temporary file.
  static std::atomic<uint32_t> saves{0};
  const std::string temporary =
      path + "." + std::to_string(CurrentProcessId()) + "-" + std::to_string(++saves) + ".tmp";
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
