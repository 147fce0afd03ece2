/*
 * Loads the sound files kept in audio/ beside the test program and makes altered copies of Ogg
 * Vorbis files. WithHeaderBytes finds a header packet by its type byte followed by "vorbis" and
 * overwrites bytes from there. WithLastGranule walks the page chain to the last page, stores a new
 * 64-bit granule in it and recomputes that page's CRC, so the page still passes its checksum test.
 * Both take the file by value and return the edited copy; WithHeaderBytes reports a test failure
 * and returns the file unchanged when it cannot place the bytes.
 */
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "file/FileFunctions.h"
#include "platform/FileSystem.h"

namespace {

// An Ogg page header: the granule at bytes 6 to 13, the checksum at 22 to 25 and the segment count
// at 26, with one length byte per segment following it.
constexpr size_t kPageHeaderSize = 27;

// The Ogg page checksum: CRC-32 of polynomial 0x04C11DB7, most significant bit first, over the
// page with its checksum field zero.
uint32_t PageChecksum(const uint8_t* page, size_t size) {
  // The register starts at zero and has no final inversion; each byte goes into the top eight bits
  // and is shifted out one bit at a time.
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
  }
  return crc;
}

// Least significant byte first, the byte order of Ogg header fields.
void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    at[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

}  // namespace

std::vector<uint8_t> SoundFixture(const std::string& name) {
  std::unique_ptr<uint8_t[]> buffer;
  int32_t size = 0;
  if (ReadWholeFile(GetAppBaseDirectory() + "audio/" + name, buffer, size) != FileReadResult::kRead) {
    ADD_FAILURE() << "no sound fixture " << name;
    return {};
  }
  return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

std::vector<uint8_t> WithHeaderBytes(std::vector<uint8_t> ogg, uint8_t packetType, size_t offset,
                                     const std::vector<uint8_t>& bytes) {
  const uint8_t mark[] = {packetType, 'v', 'o', 'r', 'b', 'i', 's'};
  // Takes the first match. The offset counts from the type byte, so offset 7 is the first byte
  // after "vorbis".
  const auto packet = std::search(ogg.begin(), ogg.end(), mark, mark + sizeof mark);
  // Keeps the copy inside the vector. For example, a match 20 bytes before the end with offset 7
  // leaves room for at most 13 bytes.
  if (packet == ogg.end() || static_cast<size_t>(ogg.end() - packet) < offset + bytes.size()) {
    ADD_FAILURE() << "no header packet of type " << int{packetType} << " with room at " << offset;
    return ogg;
  }
  std::copy(bytes.begin(), bytes.end(), packet + static_cast<std::ptrdiff_t>(offset));
  return ogg;
}

std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> ogg, uint64_t granule) {
  size_t last = 0;
  size_t lastEnd = 0;
  // Each page starts where the one before it ends. The loop stops once fewer than 27 bytes remain,
  // leaving last at the start of the final page whose header fits.
  for (size_t page = 0; page + kPageHeaderSize <= ogg.size(); page = lastEnd) {
    last = page;
    size_t body = 0;
    const uint8_t segments = ogg[page + 26];
    // Stops reading the segment table at the end of the data.
    for (size_t i = 0; i < segments && page + kPageHeaderSize + i < ogg.size(); ++i) {
      body += ogg[page + kPageHeaderSize + i];
    }
    // Segments of 255, 255 and 10 give a body of 520, so the next page starts at page + 27 + 3 +
    // 520.
    lastEnd = page + kPageHeaderSize + segments + body;
  }
  PutU32(&ogg[last + 6], static_cast<uint32_t>(granule));
  PutU32(&ogg[last + 10], static_cast<uint32_t>(granule >> 32));
  // The checksum is computed over the page with this field zero, so it is cleared first.
  PutU32(&ogg[last + 22], 0);
  PutU32(&ogg[last + 22], PageChecksum(&ogg[last], lastEnd - last));
  return ogg;
}
