/*
 * Walks RIFF chunks with a ByteReader over the bytes after the current position. The first fault
 * is kept as text, and every later Next stops at once. Also gives printable chunk ids and a RIFF
 * file's size limit.
 */
#include "audio/engine/RiffChunks.h"

#include "audio/engine/DlsFormat.h"
#include "core/ByteReader.h"

bool RiffChunk::IsList(uint32_t type) const { return id == dls::kList && listType == type; }

bool RiffChunks::Next(RiffChunk& chunk) {
  if (!m_fault.empty() || m_position >= m_size) {
    return false;
  }
  ByteReader reader(m_data + m_position, m_size - m_position);
  uint32_t size = 0;
  if (!(reader.ReadU32(chunk.id) && reader.ReadU32(size))) {
    m_fault = "a chunk header is cut short";
    return false;
  }
  // The size is checked against the bytes left before any body pointer is formed.
  if (size > reader.Remaining()) {
    m_fault = "chunk \"" + FourCCText(chunk.id) + "\" announces " + std::to_string(size) + " bytes where " +
              std::to_string(reader.Remaining()) + " are left";
    return false;
  }
  chunk.data = m_data + m_position + reader.Position();
  chunk.size = size;
  chunk.listType = 0;
  if (chunk.id == dls::kList || chunk.id == dls::kRiff) {
    ByteReader body(chunk.data, chunk.size);
    if (!body.ReadU32(chunk.listType)) {
      m_fault = "a list chunk has no type";
      return false;
    }
    chunk.data += 4;
    chunk.size -= 4;
  }
  // An odd size skips a pad byte. A last chunk that lacks the pad leaves m_position one past
  // m_size, which the next call treats as the end.
  m_position += reader.Position() + size + (size & 1);
  return true;
}

std::string FourCCText(uint32_t id) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) {
    const char c = static_cast<char>((id >> shift) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

uint64_t RiffFileMostBytes(const uint8_t* head, size_t size) {
  ByteReader header(head, size);
  uint32_t riffSize = 0;
  if (!(header.Skip(4) && header.ReadU32(riffSize))) {
    return kUnpackLimitUnknown;
  }
  return uint64_t{riffSize} + 8;
}
