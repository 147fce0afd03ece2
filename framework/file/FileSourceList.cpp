/*
 * Keeps the process-wide list of file sources and reads or checks files through it, asking each
 * source in list order before falling back to the disk.
 */
#include "file/FileSourceList.h"

#include "file/FileFunctions.h"
#include "file/File_Default.h"
#include "file/Mvpack.h"
#include "platform/FileSystem.h"

FileSourceList& FileSourceList::Instance() {
  // Allocated once and never deleted, so the list stays usable even during static destruction.
  static FileSourceList* list = new FileSourceList();
  return *list;
}

std::unique_ptr<uint8_t[]> LoadWholeFile(const FileSourceList& list, const std::string& name, int32_t& size,
                                         bool addBasePath, bool unpack, const UnpackLimit& limit) {
  std::unique_ptr<uint8_t[]> buffer;
  // The first source that returns a buffer wins; if it reports a negative size, the result is null
  // and the disk is not tried.
  for (FileSource* source : list.Sources()) {
    buffer = source->LoadWholeFile(name, size);
    if (buffer != nullptr) {
      if (size < 0) {
        return nullptr;
      }
      break;
    }
  }
  if (buffer == nullptr) {
    // Sources above were asked for the bare name; only the disk path gets the base directory.
    const std::string path = addBasePath ? GetAppBaseDirectory() + name : name;
    if (ReadWholeFile(path, buffer, size) != FileReadResult::kRead) {
      return nullptr;
    }
  }
  // Only buffers that IsMvpack recognises are unpacked; the unpacked result replaces the read one.
  if (unpack && IsMvpack(buffer.get(), static_cast<size_t>(size))) {
    buffer = MvpackUnpack(buffer.get(), static_cast<size_t>(size), &size, limit);
  }
  return buffer;
}

bool FileExistsInSources(const FileSourceList& list, const std::string& name, bool addBasePath) {
  // Unlike LoadWholeFile, the sources here are asked for the prefixed path.
  const std::string path = addBasePath ? GetAppBaseDirectory() + name : name;
  for (FileSource* source : list.Sources()) {
    if (source->FileExists(path)) {
      return true;
    }
  }
  File_Default file;
  return file.Open(path, IFile::kModeRead);
}
