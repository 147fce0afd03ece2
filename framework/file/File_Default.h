#pragma once

#include <cstdio>

#include "file/IFile.h"

// IFile over a C runtime file stream.
class File_Default : public IFile {
public:
  File_Default() = default;
  File_Default(const File_Default&) = delete;
  File_Default& operator=(const File_Default&) = delete;
  // Closes the file if its user did not.
  ~File_Default() override;

  bool Open(const std::string& name, int32_t mode) override;
  bool Close() override;
  int32_t GetSize() override;
  int32_t Read(void* buffer, int32_t byteCount) override;
  int32_t Write(const void* buffer, int32_t byteCount) override;
  int32_t Tell() override;
  bool IsEOF() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  bool IsOpen() override { return m_stream != nullptr; }
  // Puts what was written on the disk itself (not only in the system's cache); false on failure
  // or when the file is not open.
  bool FlushToDisk();

private:
  std::FILE* m_stream = nullptr;
};
