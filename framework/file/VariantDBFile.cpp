// The disk half of VariantDB (declared in core/VariantDB.h): the store itself knows only the
// file's bytes, and reaches the disk through the file layer.
#include <algorithm>
#include <string>
#include <vector>

#include "core/FileNames.h"
#include "core/VariantDB.h"
#include "file/FileFunctions.h"
#include "platform/FileSystem.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"

namespace {

std::string StorePath(const std::string& fileName, bool inSaveFolder) {
  return inSaveFolder ? GetSaveFolderPath() + fileName : fileName;
}

// How many unreadable copies of one file are kept: "<path>.bad", then "<path>.bad2" and on.
constexpr int kKeptUnreadableCopies = 5;

std::string KeptCopyPath(const std::string& path, int copy) {
  return path + ".bad" + (copy > 1 ? std::to_string(copy) : std::string());
}

// The next save would replace a file that is there but cannot be read; its bytes are kept
// beside it for whoever wants them back, in the first free numbered name. When all are taken,
// the newest copy replaces the last one, so that the oldest (nearest the last good settings)
// and the newest stay.
void KeepUnreadableFile(const std::string& path) {
  const std::string folder = FolderOfPath(path);
  const std::vector<std::string> names = FileNamesInFolder(folder);
  int copy = 1;
  while (copy < kKeptUnreadableCopies &&
         std::find(names.begin(), names.end(), KeptCopyPath(path, copy).substr(folder.size())) !=
             names.end()) {
    ++copy;
  }
  const std::string kept = KeptCopyPath(path, copy);
  if (MoveFileReplacing(path, kept)) {
    LogMessage("Kept the unreadable %s as %s", path.c_str(), kept.c_str());
  }
}

}  // namespace

bool VariantDB::Load(const std::string& fileName, bool* fileFound, bool inSaveFolder) {
  return LoadFile(StorePath(fileName, inSaveFolder), fileFound);
}

bool VariantDB::LoadFile(const std::string& path, bool* fileFound) {
  RemoveAbandonedTemporaryFiles(path);
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;
  switch (ReadWholeFile(path, bytes, size)) {
    case FileReadResult::kCannotOpen:
      if (fileFound != nullptr) {
        *fileFound = false;
      }
      return true;
    case FileReadResult::kReadFailed:
    case FileReadResult::kOutOfMemory:
      LogMessage("Unable to read %s", path.c_str());
      KeepUnreadableFile(path);
      return false;
    case FileReadResult::kRead: break;
  }
  if (!LoadFromMemory(bytes.get(), static_cast<size_t>(size))) {
    LogMessage("%s is empty, damaged or cut short", path.c_str());
    // An empty file holds nothing to keep, and must not replace a kept one that does.
    if (size > 0) {
      KeepUnreadableFile(path);
    }
    return false;
  }
  return true;
}

bool VariantDB::Save(const std::string& fileName, bool inSaveFolder) const {
  const std::vector<uint8_t> image = SaveToMemory();
  if (!WriteFileReplacing(StorePath(fileName, inSaveFolder), image.data(), image.size())) {
    ReportError("Unable to save data");
    return false;
  }
  return true;
}
