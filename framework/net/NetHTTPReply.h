#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where a reply without Content-Length ends (NetHTTP::SetTarget).
enum NetHTTPEndMode : int32_t {
  NETHTTP_END_MARKER = 0,  // the server appends "MVENDMARKERBS1001", which is not part of the body
  // After the first "\n\n" of the body, or when the server closes. A "\n\n" that ends the header
  // does not end the reply: the reply is over after the first blank line that follows it.
  NETHTTP_END_BLANK_LINE = 1,
};

// The first index past the first occurrence of pattern in data[from, size); npos when absent.
size_t FindPatternInBuffer(const uint8_t* data, size_t size, const std::string& pattern, size_t from = 0);

// The status of a reply header: the second blank-separated word of its first line, carriage
// returns removed, as a number; 0 when there is none.
int32_t ReadReplyStatus(const std::string& header);

// Reads one HTTP reply out of the bytes its connection receives. It takes the header, parses the
// fields the client uses, and tells when the body is complete: by Content-Length, else by the
// end-of-data mode. Received bytes stay in the caller's buffer; in streaming mode the body is
// handed to a sink as it arrives and dropped from the buffer, so that it never piles up.
class NetHTTPReply {
public:
  static constexpr size_t kHeaderLimit = 64 * 1024;
  static constexpr const char* kEndMarker = "MVENDMARKERBS1001";

  enum class Progress {
    kWaiting,     // more bytes are needed
    kPaused,      // the call looked at its share of the bytes; the rest waits for the next call
    kHeader,      // the header was just taken; examine again for the body
    kComplete,    // the body is whole
    kNoHeader,    // the reply ended, or outgrew kHeaderLimit, before a header came
    kTruncated,   // the server closed before the body was whole
    kTooLarge,    // the body cannot be held (the buffer is full, or over 2^31 - 1 bytes streamed)
    kSinkFailed,  // the sink did not take a part of the body
  };

  // Takes body bytes; returns false when it could not take them all.
  using BodySink = std::function<bool(const uint8_t* data, size_t size)>;

  // Starts over for a new reply.
  void Reset(int32_t endMode);

  // Examines the received bytes (the connection's whole receive buffer). peerClosed: no more
  // bytes will come. Without a sink the body stays in the buffer until complete; with one it
  // streams: the header and the bytes handed on are dropped from the front of the buffer in
  // bulk, once they are at least half of it (so that each byte moves about once), and all of it
  // once the body is complete. bufferLimit: the most bytes a reply kept in the buffer may take,
  // header included; one that cannot complete within them is kTooLarge.
  // examineLimit (at least 1): the most body bytes one call searches or hands to the sink, so
  // that the work of one call stays small however much has arrived; past it, kPaused.
  Progress Examine(std::vector<uint8_t>& received, bool peerClosed, size_t bufferLimit, size_t examineLimit,
                   const BodySink& sink);

  bool HasHeader() const { return m_hasHeader; }
  // The header text up to and including the blank line that ends it.
  const std::string& GetHeader() const { return m_header; }
  // The status of the first line (its second word as a number); 0 when it has none.
  int32_t GetStatus() const { return m_status; }
  // Content-Length, saturated at 2^31 - 1; 0 when absent. A "Content-Length: 0" line is read as
  // an empty body, complete with the header, rather than as a missing length.
  int32_t GetContentLength() const { return m_contentLength; }
  bool HasContentLength() const { return m_hasContentLength; }
  // The second word of the first line that begins with the word "Location:"; empty when none.
  const std::string& GetLocation() const { return m_location; }

  // Once complete without a sink: where the body lies in the received bytes.
  size_t GetBodyOffset() const { return m_bodyOffset; }
  size_t GetBodySize() const { return m_bodySize; }
  // Body bytes handed to the sink.
  int64_t GetStreamedBytes() const { return m_streamed; }

private:
  Progress FindHeader(std::vector<uint8_t>& received, bool peerClosed, bool streaming);
  void ParseHeaderFields();
  Progress ReadKeptBody(const std::vector<uint8_t>& received, bool peerClosed, size_t bufferLimit,
                        size_t examineLimit);
  Progress StreamBody(std::vector<uint8_t>& received, bool peerClosed, size_t examineLimit,
                      const BodySink& sink);
  // The text that ends a body without Content-Length in this end mode; empty for none.
  std::string BodyEnd() const;
  // Drops the bytes taken (header and streamed body) from the buffer when they are at least half
  // of it.
  void DropTakenBytes(std::vector<uint8_t>& received);

  int32_t m_endMode = NETHTTP_END_MARKER;
  bool m_hasHeader = false;
  std::string m_header;
  int32_t m_status = 0;
  int32_t m_contentLength = 0;
  bool m_hasContentLength = false;
  std::string m_location;
  // Where the body starts in the received bytes; when streaming, the first byte not yet taken.
  size_t m_bodyOffset = 0;
  size_t m_bodySize = 0;
  int64_t m_streamed = 0;
  bool m_streamedEndsWithLineFeed = false;
  // Bytes of the buffer already searched without finding what is looked for.
  size_t m_searched = 0;
};
