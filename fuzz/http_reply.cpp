// Fuzzes the HTTP client's reply reading: an arbitrary byte stream arriving in pieces, in every
// end-of-data mode, kept in memory or streamed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/NetHTTPReply.h"

namespace {

constexpr size_t kBufferLimit = 4096;
const int32_t kEndModes[] = {NETHTTP_END_MARKER, NETHTTP_END_BLANK_LINE, 7};

}  // namespace

// Byte 0 chooses the end mode (bits 0-1), streaming (bit 2), whether the peer closes at the end
// (bit 3) and the share of one examination (bits 4-7: 0 none, else their square); byte 1 the
// size of the pieces; the rest is what the server sends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  const int32_t endMode = kEndModes[(data[0] & 3) % 3];
  const bool streaming = (data[0] & 4) != 0;
  const bool closeAtEnd = (data[0] & 8) != 0;
  const size_t share = data[0] >> 4;
  const size_t examineLimit = share == 0 ? kBufferLimit : share * share;
  const size_t piece = data[1] + size_t{1};
  data += 2;
  size -= 2;

  NetHTTPReply reply;
  reply.Reset(endMode);
  std::vector<uint8_t> received;
  int64_t sunk = 0;
  const NetHTTPReply::BodySink sink = [&sunk](const uint8_t*, size_t count) {
    sunk += static_cast<int64_t>(count);
    return true;
  };
  for (size_t at = 0; at < size || at == 0; at += piece) {
    const size_t count = at < size ? (piece < size - at ? piece : size - at) : 0;
    received.insert(received.end(), data + at, data + at + count);
    const bool closed = closeAtEnd && at + piece >= size;
    NetHTTPReply::Progress progress = NetHTTPReply::Progress::kHeader;
    while (progress == NetHTTPReply::Progress::kHeader || progress == NetHTTPReply::Progress::kPaused) {
      const int64_t sunkBefore = sunk;
      progress = reply.Examine(received, closed, kBufferLimit, examineLimit, streaming ? sink : nullptr);
      // An examination takes its share and no more, and a paused stream took something.
      if (sunk - sunkBefore > static_cast<int64_t>(examineLimit) ||
          (progress == NetHTTPReply::Progress::kPaused && streaming && sunk == sunkBefore)) {
        __builtin_trap();
      }
    }
    if (progress == NetHTTPReply::Progress::kComplete && !streaming &&
        reply.GetBodyOffset() + reply.GetBodySize() > received.size()) {
      __builtin_trap();
    }
    if (sunk != reply.GetStreamedBytes() ||
        (reply.HasContentLength() && reply.GetStreamedBytes() > reply.GetContentLength())) {
      __builtin_trap();
    }
    if (progress != NetHTTPReply::Progress::kWaiting) {
      break;
    }
  }
  return 0;
}
