#include "file/Mvpack.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "core/ByteReader.h"
#include "file/UnpackRoom.h"
#include "runtime/LogMessage.h"

namespace {

constexpr char kMagic[] = "MVPACK";
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kSizesOffset = 8;
// Deflate cannot expand its input by more than this ratio, so a larger claim is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;
// The output's first room: this many bytes per byte of stream, which most real files unpack
// within, and no less than the minimum; it doubles each time the stream fills it, up to the
// announced size. A stream that ends short of its announced size has cost a few times what it
// held, and one that unpacks within the first room is never copied.
constexpr size_t kFirstRoomPerStreamByte = 16;
constexpr size_t kMinFirstRoom = size_t{64} << 10;

// The room for the wanted size: all of whole once that is in reach. A smaller room stays short
// of the announced size, so a stream never ends complete in one without its spare byte.
size_t OutputRoom(size_t wanted, size_t whole) { return wanted >= whole - 1 ? whole : wanted; }

// InflateBuffer, with the limit (when set) judging the bytes unpacked so far after each pass
// until it decides. refusingLimit := the limit's answer when it refused the stream, else
// kUnpackLimitUnknown.
std::unique_ptr<uint8_t[]> Inflate(const uint8_t* source, uint32_t compressedSize, uint32_t unpackedSize,
                                   const UnpackLimit& limit, uint64_t& refusingLimit) {
  refusingLimit = kUnpackLimitUnknown;
  if (unpackedSize > kMaxMvpackUnpackedSize || unpackedSize > compressedSize * kMaxDeflateRatio) {
    return nullptr;
  }
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) {
    return nullptr;
  }
  // A byte of room past the announced size catches a stream that runs on; it ends up the 0.
  const size_t whole = size_t{unpackedSize} + 1;
  UnpackRoom room(
      OutputRoom(std::max(kMinFirstRoom, size_t{compressedSize} * kFirstRoomPerStreamByte), whole));
  bool judging = static_cast<bool>(limit);
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = compressedSize;
  int result = Z_OK;
  while (room.IsAllocated()) {
    stream.next_out = room.At(stream.total_out);
    stream.avail_out = static_cast<uInt>(room.Size() - stream.total_out);
    result = inflate(&stream, Z_NO_FLUSH);
    // Ended, damaged, cut short (room left over) or longer than announced (the spare byte used).
    if (result != Z_OK || stream.avail_out != 0 || room.Size() == whole) {
      break;
    }
    if (judging) {
      const uint64_t most = limit(room.Head(), stream.total_out);
      judging = most == kUnpackLimitUnknown;
      if (!judging && unpackedSize > most) {
        refusingLimit = most;
        break;
      }
    }
    // The judge reads the head in one run; past it, what is unpacked stays where it lies, so
    // that a bomb costs one inflate up to its announced size, not copies of it.
    const size_t grown = OutputRoom(room.Size() * 2, whole);
    if (judging) {
      room.GrowByCopying(grown, stream.total_out);
    } else {
      room.GrowByPiece(grown);
    }
  }
  // A complete stream filled the room but for its spare byte.
  const bool complete = room.IsAllocated() && result == Z_STREAM_END && stream.total_out == unpackedSize;
  inflateEnd(&stream);
  return complete ? room.TakeWithClosingZero() : nullptr;
}

}  // namespace

bool IsMvpack(const uint8_t* buffer, size_t size) {
  return size >= kMagicSize && std::memcmp(buffer, kMagic, kMagicSize) == 0;
}

std::unique_ptr<uint8_t[]> MvpackUnpack(const uint8_t* buffer, size_t size, int32_t* unpackedSize,
                                        const UnpackLimit& limit) {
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
  uint64_t refusingLimit = kUnpackLimitUnknown;
  std::unique_ptr<uint8_t[]> unpacked =
      Inflate(buffer + kMvpackHeaderSize, compressedSize, announcedSize, limit, refusingLimit);
  if (refusingLimit != kUnpackLimitUnknown) {
    LogMessage(
        "MVPACK: the header announces %u bytes; by its first bytes, the file's loader can use at most %llu",
        announcedSize, static_cast<unsigned long long>(refusingLimit));
  } else if (unpacked == nullptr) {
    LogMessage("MVPACK: the stream does not unpack to the announced %u bytes", announcedSize);
  }
  return unpacked;
}

std::unique_ptr<uint8_t[]> InflateBuffer(const uint8_t* source, uint32_t compressedSize,
                                         uint32_t unpackedSize) {
  uint64_t refusingLimit = kUnpackLimitUnknown;
  return Inflate(source, compressedSize, unpackedSize, UnpackLimit(), refusingLimit);
}
