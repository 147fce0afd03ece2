/*
 * Builds an MVPACK container in memory: a zeroed header of kMvpackHeaderSize bytes that starts
 * with "MVPACK", followed by a zlib stream of the head and then the fill byte, compressed one
 * piece at a time. Once the stream is finished, the compressed size and the announced size are
 * written into the header at offsets 8 and 12.
 */
#include "support/MvpackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "file/Mvpack.h"
#include "support/TextureFixture.h"

namespace {

// Each piece of fill is 1 MiB.
constexpr size_t kPiece = size_t{1} << 20;

// Deflates the next piece of input, appending what comes out to the container.
void Deflate(z_stream& stream, const uint8_t* data, size_t size, int flush, std::vector<uint8_t>& out) {
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  uint8_t buffer[1 << 15];
  do {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    deflate(&stream, flush);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
  } while (stream.avail_out == 0);
}

}  // namespace

std::vector<uint8_t> MvpackOfRepeatedFill(const std::vector<uint8_t>& head, uint8_t fill, size_t size) {
  std::vector<uint8_t> container(kMvpackHeaderSize, 0);
  std::memcpy(container.data(), "MVPACK", 6);
  z_stream stream = {};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
    ADD_FAILURE() << "deflateInit failed";
    return container;
  }
  Deflate(stream, head.data(), head.size(), Z_NO_FLUSH, container);
  const std::vector<uint8_t> piece(kPiece, fill);
  // left is the number of fill bytes after the head. For a 10-byte head and size 3 MiB, the pieces
  // are 1 MiB, 1 MiB and 1 MiB - 10, and the last one is compressed with Z_FINISH.
  for (size_t left = size - std::min(size, head.size()); left > 0;) {
    const size_t step = std::min(left, kPiece);
    left -= step;
    Deflate(stream, piece.data(), step, left == 0 ? Z_FINISH : Z_NO_FLUSH, container);
  }
  // When no fill piece follows the head, this empty Z_FINISH call is what ends the stream.
  if (size <= head.size()) {
    Deflate(stream, nullptr, 0, Z_FINISH, container);
  }
  deflateEnd(&stream);
  PutI32(container, 8, static_cast<int32_t>(container.size() - kMvpackHeaderSize));
  PutI32(container, 12, static_cast<int32_t>(size));
  return container;
}
