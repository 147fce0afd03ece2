#include "file/Mvpack.h"

#include <cstring>
#include <new>

#include <zlib.h>

#include "core/ByteReader.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kMagic[] = "MVPACK";
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kSizesOffset = 8;
// Deflate cannot expand its input by more than this ratio, so a larger claim is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

bool IsMvpack(const uint8_t* buffer, size_t size) {
  return size >= kMagicSize && std::memcmp(buffer, kMagic, kMagicSize) == 0;
}

std::unique_ptr<uint8_t[]> MvpackUnpack(const uint8_t* buffer, size_t size, int32_t* unpackedSize) {
  if (unpackedSize != nullptr) {
    *unpackedSize = 0;
  }
  ByteReader header(buffer, size);
  uint32_t compressedSize = 0;
  uint32_t announcedSize = 0;
  if (!IsMvpack(buffer, size) || size < kMvpackHeaderSize || !header.Skip(kSizesOffset) ||
      !header.ReadU32(compressedSize) || !header.ReadU32(announcedSize)) {
    LogMessage("MVPACK: %zu bytes hold no container header", size);
    return nullptr;
  }
  if (unpackedSize != nullptr) {
    *unpackedSize = static_cast<int32_t>(announcedSize);
  }
  if (compressedSize > size - kMvpackHeaderSize) {
    LogMessage("MVPACK: header announces %u bytes of stream, the file holds %zu", compressedSize,
               size - kMvpackHeaderSize);
    return nullptr;
  }
  std::unique_ptr<uint8_t[]> unpacked =
      InflateBuffer(buffer + kMvpackHeaderSize, compressedSize, announcedSize);
  if (unpacked == nullptr) {
    LogMessage("MVPACK: the stream does not unpack to the announced %u bytes", announcedSize);
  }
  return unpacked;
}

std::unique_ptr<uint8_t[]> InflateBuffer(const uint8_t* source, uint32_t compressedSize,
                                         uint32_t unpackedSize) {
  if (unpackedSize > kMaxMvpackUnpackedSize || unpackedSize > compressedSize * kMaxDeflateRatio) {
    return nullptr;
  }
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) {
    return nullptr;
  }
  std::unique_ptr<uint8_t[]> unpacked(new (std::nothrow) uint8_t[unpackedSize + 1]);
  if (unpacked == nullptr) {
    inflateEnd(&stream);
    return nullptr;
  }
  unpacked[unpackedSize] = 0;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = compressedSize;
  stream.next_out = unpacked.get();
  stream.avail_out = unpackedSize;
  const int result = inflate(&stream, Z_NO_FLUSH);
  const bool complete = result == Z_STREAM_END && stream.total_out == unpackedSize;
  inflateEnd(&stream);
  if (!complete) {
    return nullptr;
  }
  return unpacked;
}
