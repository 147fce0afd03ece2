#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file/UnpackLimit.h"

// Reads the packets of the first logical stream of an Ogg file, page by page (RFC 3533):
//   0 "OggS", 4 version, 5 flags, 6 granule position (8), 14 serial (4), 18 sequence (4),
//   22 CRC (4), 26 segment count, 27 the segments' lengths, then their bytes. A packet ends at a
//   segment shorter than 255 bytes. Pages of other streams are passed over; CRCs are not checked.
class OggPacketReader {
public:
  OggPacketReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  // The next whole packet; false when the file ends first or a page does not fit it.
  bool Next(std::vector<uint8_t>& packet);

private:
  // Moves to the next page of the stream; false at the end or at a page cut short.
  bool NextPage();

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pageEnd = 0;
  // The current page's segment table, and the segment and byte next read from it.
  size_t m_segmentTable = 0;
  int m_segmentCount = 0;
  int m_segment = 0;
  size_t m_body = 0;
  uint32_t m_serial = 0;
  bool m_haveSerial = false;
};

enum class OggPage { kWhole, kCut, kNotAPage };

// Whether the bytes begin with a whole page (pageSize := its size, header and body), with a
// page that they cut short, or with something else.
OggPage ReadPageSize(const uint8_t* data, size_t size, size_t& pageSize);

// Whether a decoder could read more audio after the page marked as the stream's last: a packet
// that page leaves unfinished, or another page after it. (Only the pages' headers and segment
// tables are read, so a file cut inside its last page still answers.)
bool AudioFollowsLastPage(const uint8_t* data, size_t size);

// The most bytes of an Ogg file that can be read, judged from its first size bytes: where the
// first thing that is not a page begins (pages are read in a row, so nothing after it is), or
// kUnpackLimitUnknown while all of them are pages, the last perhaps cut short by their end. An
// UnpackLimit for Ogg files.
uint64_t OggMostFileBytes(const uint8_t* head, size_t size);
