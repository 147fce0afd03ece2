#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A provider of files other than the disk, asked before it by LoadWholeFile and
// FileExistsInSources.
class FileSource {
public:
  virtual ~FileSource() = default;

  // The whole file in a buffer of size + 1 bytes whose last byte is 0 (size excludes it), or
  // null when this source does not have it.
  virtual std::unique_ptr<uint8_t[]> LoadWholeFile(const std::string& name, int32_t& size) = 0;
  virtual bool FileExists(const std::string& name) = 0;
};
