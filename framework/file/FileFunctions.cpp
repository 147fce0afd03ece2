#include "file/FileFunctions.h"

#include <climits>
#include <cstdio>
#include <new>

#include "app/LogMessage.h"
#include "app/SaveFolder.h"
#include "core/ByteUtils.h"
#include "file/FileSourceList.h"
#include "file/File_Default.h"
#include "platform/FileSystem.h"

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
  const std::string temporary = path + ".tmp";
  File_Default file;
  if (!file.Open(temporary, IFile::kModeWrite)) {
    return false;
  }
  const int32_t count = static_cast<int32_t>(size);
  const bool written = count == 0 || file.Write(data, count) == count;
  const bool closed = file.Close();
  if (!written || !closed || !MoveFileReplacing(temporary, path)) {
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
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;
  if (ReadWholeFile(name, bytes, size) != FileReadResult::kRead) {
    return 0;
  }
  return HashBytes(bytes.get(), size);
}
