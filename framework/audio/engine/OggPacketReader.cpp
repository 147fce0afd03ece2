#include "audio/engine/OggPacketReader.h"

#include <cstring>

namespace {

constexpr size_t kPageHeaderSize = 27;

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool OggPacketReader::NextPage() {
  for (size_t page = m_pageEnd; page + kPageHeaderSize <= m_size;) {
    const uint8_t* header = m_data + page;
    if (std::memcmp(header, "OggS", 4) != 0) {
      return false;
    }
    const int segments = header[26];
    if (page + kPageHeaderSize + segments > m_size) {
      return false;
    }
    size_t bodySize = 0;
    for (int i = 0; i < segments; ++i) {
      bodySize += header[kPageHeaderSize + i];
    }
    const size_t body = page + kPageHeaderSize + segments;
    if (body + bodySize > m_size) {
      return false;
    }
    m_pageEnd = body + bodySize;
    const uint32_t serial = ReadU32(header + 14);
    if (!m_haveSerial || serial == m_serial) {
      m_serial = serial;
      m_haveSerial = true;
      m_segmentTable = page + kPageHeaderSize;
      m_segmentCount = segments;
      m_segment = 0;
      m_body = body;
      return true;
    }
    page = m_pageEnd;
  }
  return false;
}

bool OggPacketReader::Next(std::vector<uint8_t>& packet) {
  packet.clear();
  while (true) {
    if (m_segment == m_segmentCount && !NextPage()) {
      return false;
    }
    if (m_segmentCount == 0) {
      continue;
    }
    const uint8_t length = m_data[m_segmentTable + m_segment];
    packet.insert(packet.end(), m_data + m_body, m_data + m_body + length);
    m_body += length;
    ++m_segment;
    if (length < 255) {
      return true;
    }
  }
}
