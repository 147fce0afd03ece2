#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "file/UnpackLimit.h"

// Owns one whole file loaded through the process-wide file sources, MVPACK containers
// unpacked (LoadWholeFile).
class LoadedFile {
public:
  LoadedFile() = default;
  // Loads the file, by default under the executable's folder; limit as for LoadWholeFile.
  explicit LoadedFile(const std::string& name, bool addBasePath = true, const UnpackLimit& limit = {});

  // Replaces the contents with the file; false (and empty) when it could not be loaded.
  bool Load(const std::string& name, bool addBasePath = true, const UnpackLimit& limit = {});
  void Free();

  // The bytes, followed by a 0 byte; null when empty.
  const uint8_t* GetData() const { return m_buffer.get(); }
  int32_t GetSize() const { return m_size; }

private:
  std::unique_ptr<uint8_t[]> m_buffer;
  int32_t m_size = 0;
};
