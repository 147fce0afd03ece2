#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "file/UnpackLimit.h"

// One chunk of a RIFF file: a four-character id, its body, and for "RIFF" and "LIST" chunks the
// form or list type (the body's first four bytes, which the body then leaves out).
struct RiffChunk {
  uint32_t id = 0;
  uint32_t listType = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool IsList(uint32_t type) const;
};

// Walks the chunks that lie one after another in a span of bytes: each is a four-character id,
// a u32 size, the body and a pad byte after an odd size (which the span's last chunk may lack).
class RiffChunks {
public:
  RiffChunks(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  // The next chunk; false at the end of the span and when a chunk does not fit, which Fault()
  // then describes.
  bool Next(RiffChunk& chunk);
  // Empty while nothing was wrong; else what was.
  const std::string& Fault() const { return m_fault; }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
  std::string m_fault;
};

// The most bytes a RIFF file (a WAV file, a DLS bank) holds: its RIFF chunk, by the size in its
// header (kUnpackLimitUnknown while that is not there). An UnpackLimit for RIFF files.
uint64_t RiffFileMostBytes(const uint8_t* head, size_t size);

// The id as text ("wsmp"), unprintable bytes as '?'.
std::string FourCCText(uint32_t id);
