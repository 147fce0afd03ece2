/*
 * Steps through Ogg pages by their headers and segment tables. ReadPageSize measures one page, and
 * OggMostFileBytes and NextPage advance by it. AudioFollowsLastPage sums the lacing values itself,
 * so it can answer on a page whose body is cut. OggPacketReader keeps offsets to its page's
 * segment table, next segment and next body byte, and Next joins segments into packets, calling
 * NextPage when a page runs out.
 */
#include "audio/engine/OggPacketReader.h"

#include <cstring>

namespace {

constexpr size_t kPageHeaderSize = 27;
constexpr uint8_t kLastPageFlag = 4;

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

OggPage ReadPageSize(const uint8_t* data, size_t size, size_t& pageSize) {
  if (size < 4 || std::memcmp(data, "OggS", 4) != 0) {
    // Fewer than four bytes that agree with the start of "OggS" may be a page cut short: "Og"
    // gives kCut, and so do no bytes at all.
    return size < 4 && std::memcmp(data, "OggS", size) == 0 ? OggPage::kCut : OggPage::kNotAPage;
  }
  if (size < kPageHeaderSize || size < kPageHeaderSize + data[26]) {
    return OggPage::kCut;
  }
  pageSize = kPageHeaderSize + data[26];
  // Example: lacing values 255 and 10 give 27 + 2 + 265 = 294 bytes.
  for (int i = 0; i < data[26]; ++i) {
    pageSize += data[kPageHeaderSize + i];
  }
  return pageSize <= size ? OggPage::kWhole : OggPage::kCut;
}

bool AudioFollowsLastPage(const uint8_t* data, size_t size) {
  bool afterLastPage = false;
  for (size_t page = 0; page + kPageHeaderSize <= size && std::memcmp(data + page, "OggS", 4) == 0;) {
    const uint8_t* header = data + page;
    const size_t segments = header[26];
    if (page + kPageHeaderSize + segments > size) {
      break;  // a page without its segment table holds no packet
    }
    // Any further page whose table fits counts, even one with no segments.
    if (afterLastPage) {
      return true;
    }
    afterLastPage = (header[5] & kLastPageFlag) != 0;
    const uint8_t* lacing = header + kPageHeaderSize;
    if (afterLastPage && segments > 0 && lacing[segments - 1] == 255) {
      return true;
    }
    page += kPageHeaderSize + segments;
    for (size_t i = 0; i < segments; ++i) {
      page += lacing[i];
    }
  }
  return false;
}

uint64_t OggMostFileBytes(const uint8_t* head, size_t size) {
  size_t page = 0;
  size_t pageSize = 0;
  while (page < size) {
    switch (ReadPageSize(head + page, size - page, pageSize)) {
      case OggPage::kWhole: page += pageSize; break;
      case OggPage::kCut: return kUnpackLimitUnknown;
      case OggPage::kNotAPage: return page;
    }
  }
  // Whole pages that end exactly at size may be followed by more, so the limit stays unknown.
  return kUnpackLimitUnknown;
}

bool OggPacketReader::NextPage() {
  for (size_t page = m_pageEnd; page < m_size;) {
    size_t pageSize = 0;
    if (ReadPageSize(m_data + page, m_size - page, pageSize) != OggPage::kWhole) {
      return false;
    }
    const uint8_t* header = m_data + page;
    m_pageEnd = page + pageSize;
    const uint32_t serial = ReadU32(header + 14);
    // The first whole page fixes the serial, and pages of other serials are skipped whole.
    if (!m_haveSerial || serial == m_serial) {
      m_serial = serial;
      m_haveSerial = true;
      m_segmentTable = page + kPageHeaderSize;
      m_segmentCount = header[26];
      m_segment = 0;
      m_body = m_segmentTable + static_cast<size_t>(m_segmentCount);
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
    // A page without segments goes back to the top, where NextPage loads the next one.
    if (m_segmentCount == 0) {
      continue;
    }
    const uint8_t length = m_data[m_segmentTable + m_segment];
    packet.insert(packet.end(), m_data + m_body, m_data + m_body + length);
    m_body += length;
    ++m_segment;
    // A 255-byte segment continues the packet, across pages too, since packet is cleared only on
    // entry.
    if (length < 255) {
      return true;
    }
  }
}
