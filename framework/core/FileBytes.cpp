/*
 * Reads a file in 64 KiB chunks into a vector, and writes a file through a temporary that is moved
 * over the target, removing the temporary on any failure.
 */
#include "core/FileBytes.h"

#include <cstdio>

#include "platform/FileSystem.h"

FileReadResult ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return FileReadResult::kCannotOpen;
  }
  uint8_t chunk[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    out.insert(out.end(), chunk, chunk + got);
  }
  // ferror is what tells a read error apart from end of file. Bytes read before an error stay in
  // out.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? FileReadResult::kReadFailed : FileReadResult::kRead;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  // With size 0 nothing is written, and the empty file still replaces path.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  // The result of the close counts too, since buffered bytes may only be written then.
  if (!written || !closed || !MoveFileReplacing(temporary, path)) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
