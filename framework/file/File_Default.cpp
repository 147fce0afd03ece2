/*
 * Implements IFile over a C stdio stream kept in m_stream, which is null when no file is open;
 * each method checks it and returns a fixed value when closed. Open maps modes to binary fopen
 * modes, and the destructor closes whatever is still open.
 */
#include "file/File_Default.h"

#include <climits>

#include "platform/FileSystem.h"

File_Default::~File_Default() { Close(); }

bool File_Default::Open(const std::string& name, int32_t mode) {
  const char* streamMode = nullptr;
  switch (mode) {
    case kModeRead: streamMode = "rb"; break;
    case kModeWrite: streamMode = "wb"; break;
    case kModeAppend: streamMode = "ab"; break;
    // An unknown mode leaves any open file untouched and reports whether one is open.
    default: return IsOpen();
  }
  // Closes a previous file first, so reopening never leaks a stream.
  Close();
  m_stream = std::fopen(name.c_str(), streamMode);
  return IsOpen();
}

bool File_Default::Close() {
  if (m_stream == nullptr) {
    return true;
  }
  const bool closed = std::fclose(m_stream) == 0;
  // Cleared even when fclose fails, because the stream cannot be used after fclose either way.
  m_stream = nullptr;
  return closed;
}

int32_t File_Default::GetSize() {
  if (m_stream == nullptr) {
    return 0;
  }
  if (std::fseek(m_stream, 0, SEEK_END) != 0) {
    return -1;
  }
  const long size = std::ftell(m_stream);
  // Rewinds so a Read after GetSize starts at byte 0.
  std::fseek(m_stream, 0, SEEK_SET);
  // ftell gives a long; a 3 GB file exceeds INT32_MAX and yields -1.
  return size < 0 || size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

int32_t File_Default::Read(void* buffer, int32_t byteCount) {
  if (m_stream == nullptr || byteCount < 0) {
    return 0;
  }
  // One item of byteCount bytes: asking 100 bytes of a 60-byte file returns 0, not 60.
  return static_cast<int32_t>(std::fread(buffer, static_cast<size_t>(byteCount), 1, m_stream));
}

int32_t File_Default::Write(const void* buffer, int32_t byteCount) {
  if (m_stream == nullptr || byteCount < 0) {
    return 0;
  }
  // Items of one byte, so the result counts the bytes written.
  return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(byteCount), m_stream));
}

int32_t File_Default::Tell() {
  if (m_stream == nullptr) {
    return 0;
  }
  return static_cast<int32_t>(std::ftell(m_stream));
}

bool File_Default::FlushToDisk() { return m_stream != nullptr && FlushStreamToDisk(m_stream); }

bool File_Default::IsEOF() { return m_stream != nullptr && std::feof(m_stream) != 0; }

int32_t File_Default::Seek(int32_t offset, int32_t origin) {
  int whence = 0;
  switch (origin) {
    case kSeekStart: whence = SEEK_SET; break;
    case kSeekCurrent: whence = SEEK_CUR; break;
    case kSeekEnd: whence = SEEK_END; break;
    // An unknown origin is refused before the open check.
    default: return 1;
  }
  if (m_stream == nullptr) {
    return 1;
  }
  return std::fseek(m_stream, offset, whence);
}
