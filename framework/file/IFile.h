#pragma once

#include <cstdint>
#include <string>

// The framework's file interface. A file object serves one open-read-close or
// open-write-close sequence. Sizes and positions are 32-bit: files of 2 GB or more are not
// supported.
class IFile {
public:
  enum OpenMode : int32_t { kModeRead = 1, kModeWrite = 2, kModeAppend = 4 };
  enum SeekOrigin : int32_t { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

  virtual ~IFile() = default;

  // Read (an existing file), write (replacing the file) or append (creating it when absent).
  // Another mode opens nothing. Returns whether a file is open afterwards.
  virtual bool Open(const std::string& name, int32_t mode) = 0;
  // Closes the file if one is open; false when its last writes could not be completed.
  virtual bool Close() = 0;
  // The file's length, with the position put back at the start; 0 when closed, -1 when it
  // cannot be told.
  virtual int32_t GetSize() = 0;
  // 1 when all byteCount bytes were read, else 0.
  virtual int32_t Read(void* buffer, int32_t byteCount) = 0;
  // The number of bytes written.
  virtual int32_t Write(const void* buffer, int32_t byteCount) = 0;
  // The position; 0 when closed.
  virtual int32_t Tell() = 0;
  // Whether a read has run into the end of an open file.
  virtual bool IsEOF() = 0;
  // 0 on success; 1 when closed or for an unknown origin.
  virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
  virtual bool IsOpen() = 0;
};
