#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "file/UnpackLimit.h"

// The MVPACK container: any data file stored zlib-compressed. Little-endian layout:
//   0  6  "MVPACK"                 8  4  compressed size (bytes of the zlib stream)
//   6  2  (not read)               12 4  unpacked size
//   16 16 (not read)               32    the zlib stream (RFC 1950)
// The program only reads it.

constexpr size_t kMvpackHeaderSize = 32;
// Unpacked sizes above this are refused before anything is allocated.
constexpr uint32_t kMaxMvpackUnpackedSize = 512u << 20;

// Whether the buffer begins with the "MVPACK" magic.
bool IsMvpack(const uint8_t* buffer, size_t size);

// Unpacks a whole container of size bytes into a new buffer of the unpacked size plus a
// terminating 0 byte. unpackedSize, when given, receives the header's unpacked size (also when
// unpacking fails; 0 without a header). Null, with a log line, when the header does not fit the
// buffer, the stream is not exactly the announced size, or the limit (when given) refuses it.
std::unique_ptr<uint8_t[]> MvpackUnpack(const uint8_t* buffer, size_t size, int32_t* unpackedSize,
                                        const UnpackLimit& limit = {});

// Inflates a zlib stream of compressedSize bytes into a new buffer of unpackedSize + 1 bytes
// (the last one 0). Null unless the stream ends with exactly unpackedSize bytes, or when the
// size is above kMaxMvpackUnpackedSize or more than deflate can expand compressedSize to. The
// buffer starts at a multiple of the stream's own size and grows as the stream really unpacks,
// so a stream that ends short of its announced size costs a few times what it held.
std::unique_ptr<uint8_t[]> InflateBuffer(const uint8_t* source, uint32_t compressedSize,
                                         uint32_t unpackedSize);
