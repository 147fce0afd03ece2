/*
 * Loads a whole file through the process-wide file source list into an owned buffer, keeping a
 * size only while the buffer exists.
 */
#include "file/LoadedFile.h"

#include "file/FileSourceList.h"

LoadedFile::LoadedFile(const std::string& name, bool addBasePath, const UnpackLimit& limit) {
  Load(name, addBasePath, limit);
}

bool LoadedFile::Load(const std::string& name, bool addBasePath, const UnpackLimit& limit) {
  Free();
  int32_t size = 0;
  m_buffer = LoadWholeFile(FileSourceList::Instance(), name, size, addBasePath, true, limit);
  // The size stays 0 on failure, so GetSize never reports bytes that GetData does not hold.
  m_size = m_buffer != nullptr ? size : 0;
  return m_buffer != nullptr;
}

void LoadedFile::Free() {
  m_buffer.reset();
  m_size = 0;
}
