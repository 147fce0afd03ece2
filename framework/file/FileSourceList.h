#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file/FileSource.h"
#include "file/UnpackLimit.h"

// The sources asked for files before the disk, in the order they were added. The framework
// adds none; it does not own them.
class FileSourceList {
public:
  // The process-wide list.
  static FileSourceList& Instance();

  void AddSource(FileSource* source) { m_sources.push_back(source); }
  const std::vector<FileSource*>& Sources() const { return m_sources; }

private:
  std::vector<FileSource*> m_sources;
};

// The whole file in a buffer of size + 1 bytes whose last byte is 0 (size excludes it), so a
// text file reads as a zero-terminated string: from the first source that has it, else from
// the disk (under the executable's folder when addBasePath). With unpack, an MVPACK container
// comes back unpacked, size its unpacked size; limit, when given, says how much of the file its
// loader can use (file/UnpackLimit.h). Null when no source has the file, it cannot be opened or
// read whole, or it does not unpack (size is then the container's unpacked size).
std::unique_ptr<uint8_t[]> LoadWholeFile(const FileSourceList& list, const std::string& name, int32_t& size,
                                         bool addBasePath, bool unpack, const UnpackLimit& limit = {});

// Whether a source or the disk has the file; with addBasePath the sources, too, are asked for
// the name under the executable's folder.
bool FileExistsInSources(const FileSourceList& list, const std::string& name, bool addBasePath);
