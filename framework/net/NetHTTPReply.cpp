/*
 * Reads one HTTP reply step by step out of a receive buffer that the caller owns and keeps
 * growing. Examine first searches for the end of the header, resuming where the last search
 * stopped, and parses the status, Content-Length and Location. It then either waits until the
 * whole body sits in the buffer or hands the body to a sink in bounded windows. m_bodyOffset and
 * m_searched index that buffer, so StreamBody and DropTakenBytes shift them whenever bytes leave
 * its front.
 */
#include "net/NetHTTPReply.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "core/TextUtils.h"

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Leading blanks skipped, then the digits up to the first other character, saturated at
// 2^31 - 1. False when there are no digits.
bool ParseDecimal(std::string_view text, int32_t& value) {
  // Only spaces and tabs are skipped; a sign or any other character first counts as no digits, so
  // "-5" gives false.
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos || text[i] < '0' || text[i] > '9') {
    return false;
  }
  int64_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Clamping at each step keeps number below ten times 2^31, so the int64_t cannot overflow:
    // "99999999999" gives 2147483647.
    number = std::min<int64_t>(number * 10 + (text[i] - '0'), kInt32Max);
  }
  value = static_cast<int32_t>(number);
  return true;
}

// Where a search for a pattern of this length may resume after searched bytes held none.
size_t ResumeAt(size_t searched, size_t patternLength) {
  // A match may straddle the end of what was searched, so the last patternLength - 1 bytes are
  // searched again: with 10 searched and a 4-byte pattern, the search resumes at 7.
  return searched >= patternLength - 1 ? searched - (patternLength - 1) : 0;
}

// Word n of the line split at every blank (empty words count); none when the line has fewer.
std::optional<std::string_view> WordOf(std::string_view line, size_t n) {
  if (line.empty()) {
    return std::nullopt;
  }
  size_t start = 0;
  for (; n > 0; --n) {
    const size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) {
      return std::nullopt;
    }
    start = blank + 1;
  }
  // For the last word, find gives npos and the length stays past the end, so substr takes the rest
  // of the line: word 1 of "HTTP/1.0 200 OK" is "200".
  return line.substr(start, line.find(' ', start) - start);
}

// The text without its carriage returns.
std::string WithoutCarriageReturns(std::string_view text) {
  std::string kept(text);
  kept.erase(std::remove(kept.begin(), kept.end(), '\r'), kept.end());
  return kept;
}

}  // namespace

// The result is the index just past the match, so it serves directly as a body offset or as where
// a later search resumes.
size_t FindPatternInBuffer(const uint8_t* data, size_t size, const std::string& pattern, size_t from) {
  if (from >= size) {
    return std::string_view::npos;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t found = bytes.find(pattern, from);
  return found == std::string_view::npos ? found : found + pattern.size();
}

int32_t ReadReplyStatus(const std::string& header) {
  // Only the first line is read; a header with no line feed is read whole.
  const std::string firstLine = WithoutCarriageReturns(std::string_view(header).substr(0, header.find('\n')));
  const std::optional<std::string_view> status = WordOf(firstLine, 1);
  return status ? TextToInt(std::string(*status)) : 0;
}

// Assigning a fresh object clears every field, so no search offset, location or count of the last
// reply carries into the next.
void NetHTTPReply::Reset(int32_t endMode) {
  *this = NetHTTPReply();
  m_endMode = endMode;
}

NetHTTPReply::Progress NetHTTPReply::Examine(std::vector<uint8_t>& received, bool peerClosed,
                                             size_t bufferLimit, size_t examineLimit, const BodySink& sink) {
  // Until the header comes, examineLimit does not bound the work; the header search is bounded by
  // kHeaderLimit instead.
  if (!m_hasHeader) {
    return FindHeader(received, peerClosed, sink != nullptr);
  }
  // A limit of 0 would look at nothing and report kPaused on every call.
  examineLimit = std::max<size_t>(examineLimit, 1);
  return sink ? StreamBody(received, peerClosed, examineLimit, sink)
              : ReadKeptBody(received, peerClosed, bufferLimit, examineLimit);
}

NetHTTPReply::Progress NetHTTPReply::FindHeader(std::vector<uint8_t>& received, bool peerClosed,
                                                bool streaming) {
  // Only the first kHeaderLimit bytes are searched, so a longer header is never found and the
  // reply ends as kNoHeader.
  const size_t limit = std::min(received.size(), kHeaderLimit);
  // The CR LF form is tried first, and the bare "\n\n" form only when it is absent.
  size_t end = FindPatternInBuffer(received.data(), limit, "\r\n\r\n", ResumeAt(m_searched, 4));
  if (end == std::string::npos) {
    end = FindPatternInBuffer(received.data(), limit, "\n\n", ResumeAt(m_searched, 2));
  }
  if (end == std::string::npos) {
    // The next call then searches only the newly arrived bytes, plus the short tail that ResumeAt
    // goes back over.
    m_searched = limit;
    const bool markerCame = m_endMode == NETHTTP_END_MARKER &&
                            FindPatternInBuffer(received.data(), limit, kEndMarker) != std::string::npos;
    return peerClosed || markerCame || received.size() >= kHeaderLimit ? Progress::kNoHeader
                                                                       : Progress::kWaiting;
  }
  m_header.assign(reinterpret_cast<const char*>(received.data()), end);
  m_hasHeader = true;
  ParseHeaderFields();
  // end is the index past the blank line, so the body and the body search both begin there.
  m_bodyOffset = end;
  m_searched = end;
  if (streaming) {
    // The header is dropped only when streaming, because a kept body is located by its offset into
    // this same buffer.
    DropTakenBytes(received);
  }
  return Progress::kHeader;
}

void NetHTTPReply::ParseHeaderFields() {
  // One pass over the lines as views: a header of thousands of lines costs no more than its bytes.
  const std::string text = WithoutCarriageReturns(m_header);
  m_status = ReadReplyStatus(m_header);
  bool lengthLineSeen = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
    // Only lines of the two fields matter.
    if (line.empty() || (line[0] != 'C' && line[0] != 'L')) {
      continue;
    }
    const size_t colon = line.find(':');
    // Only the first Content-Length line counts; one without digits leaves m_hasContentLength
    // false, so the end mode delimits the body.
    if (!lengthLineSeen && colon != std::string_view::npos && line.substr(0, colon) == "Content-Length") {
      lengthLineSeen = true;
      m_hasContentLength = ParseDecimal(line.substr(colon + 1), m_contentLength);
    }
    // Only a line whose first word is exactly "Location:" matches: "Location: /next" gives
    // "/next".
    if (m_location.empty() && WordOf(line, 0) == "Location:") {
      m_location = WordOf(line, 1).value_or(std::string_view());
    }
  }
}

std::string NetHTTPReply::BodyEnd() const {
  switch (m_endMode) {
    case NETHTTP_END_MARKER: return kEndMarker;
    case NETHTTP_END_BLANK_LINE: return "\n\n";
    default: return std::string();
  }
}

NetHTTPReply::Progress NetHTTPReply::ReadKeptBody(const std::vector<uint8_t>& received, bool peerClosed,
                                                  size_t bufferLimit, size_t examineLimit) {
  const size_t size = received.size();
  if (m_hasContentLength) {
    const auto length = static_cast<size_t>(m_contentLength);
    // This is checked before the body arrives, so a reply that cannot fit fails at once: a
    // 200-byte header with Content-Length 300 needs 500 bytes within bufferLimit.
    if (m_bodyOffset + length > bufferLimit) {
      return Progress::kTooLarge;
    }
    // Any bytes past the announced length are ignored.
    if (size - m_bodyOffset >= length) {
      m_bodySize = length;
      return Progress::kComplete;
    }
    return peerClosed ? Progress::kTruncated : Progress::kWaiting;
  }
  const std::string end = BodyEnd();
  if (!end.empty()) {
    // At most examineLimit bytes past the last searched point are searched; the rest waits for the
    // next call, which is kPaused.
    const size_t examined = std::min(size, m_searched + examineLimit);
    const size_t found =
        FindPatternInBuffer(received.data(), examined, end, ResumeAt(m_searched, end.size()));
    if (found != std::string::npos) {
      // The marker is not part of the body; the blank line is.
      m_bodySize = found - m_bodyOffset - (m_endMode == NETHTTP_END_MARKER ? end.size() : 0);
      return Progress::kComplete;
    }
    if (examined < size) {
      m_searched = examined;
      return Progress::kPaused;
    }
  }
  m_searched = size;
  if (peerClosed) {
    // Without the marker, or with no end text at all, a close before the end is a truncation; only
    // blank-line mode treats the close as the end.
    if (m_endMode != NETHTTP_END_BLANK_LINE) {
      return Progress::kTruncated;
    }
    if (size > bufferLimit) {
      return Progress::kTooLarge;
    }
    m_bodySize = size - m_bodyOffset;
    return Progress::kComplete;
  }
  // A full buffer with no end found means the body cannot finish within it.
  return size >= bufferLimit ? Progress::kTooLarge : Progress::kWaiting;
}

NetHTTPReply::Progress NetHTTPReply::StreamBody(std::vector<uint8_t>& received, bool peerClosed,
                                                size_t examineLimit, const BodySink& sink) {
  // The bytes not taken yet; this call looks at the first window of them (the marker's search
  // looks a little further, at the bytes it may hold back).
  const uint8_t* data = received.data() + m_bodyOffset;
  const size_t available = received.size() - m_bodyOffset;
  size_t window = std::min(available, examineLimit);
  size_t deliver = window;
  bool complete = false;
  if (m_hasContentLength) {
    // Bytes past the announced length are not part of the body.
    deliver =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(window), m_contentLength - m_streamed));
    // Content-Length 0 completes at once with nothing delivered.
    complete = m_streamed + static_cast<int64_t>(deliver) >= m_contentLength;
  } else if (m_endMode == NETHTTP_END_MARKER) {
    const std::string marker = kEndMarker;
    // The window is widened by the marker's length less 1, so that a marker beginning at the last
    // examined byte is still found whole.
    window = std::min(available, examineLimit + marker.size() - 1);
    const size_t end = FindPatternInBuffer(data, window, marker);
    complete = end != std::string::npos;
    // Without the marker, its first bytes may be at the end: hold them back.
    deliver = complete ? end - marker.size() : window - std::min(window, marker.size() - 1);
  } else if (m_endMode == NETHTTP_END_BLANK_LINE) {
    // The blank line may straddle what was streamed before and what came now.
    const bool splitBlankLine = m_streamedEndsWithLineFeed && window > 0 && data[0] == '\n';
    // An end of 1 delivers that "\n", which completes the blank line begun in the previous part.
    const size_t end = splitBlankLine ? 1 : FindPatternInBuffer(data, window, "\n\n");
    // A close counts as the end only once every remaining byte lies in the window.
    complete = end != std::string::npos || (peerClosed && window == available);
    deliver = end != std::string::npos ? end : window;
  }
  // This is checked before the sink is called, so m_streamed never passes 2^31 - 1.
  if (m_streamed + static_cast<int64_t>(deliver) > kInt32Max) {
    return Progress::kTooLarge;
  }
  if (deliver > 0) {
    if (!sink(data, deliver)) {
      return Progress::kSinkFailed;
    }
    m_streamed += static_cast<int64_t>(deliver);
    // Kept for blank-line mode, whose "\n\n" may begin in this part and end in the next.
    m_streamedEndsWithLineFeed = data[deliver - 1] == '\n';
    m_bodyOffset += deliver;
  }
  if (complete) {
    // Any bytes after the end of the body are discarded with the rest.
    received.clear();
    m_bodyOffset = 0;
    return Progress::kComplete;
  }
  DropTakenBytes(received);
  // When bytes remain past the window, the caller comes back on the next call without waiting for
  // more data.
  if (window < available) {
    return Progress::kPaused;
  }
  return peerClosed ? Progress::kTruncated : Progress::kWaiting;
}

void NetHTTPReply::DropTakenBytes(std::vector<uint8_t>& received) {
  // With 600 of 1000 bytes taken, the bytes are erased and 400 shift; with 300 taken they wait, so
  // each byte moves about once.
  if (m_bodyOffset * 2 >= received.size()) {
    received.erase(received.begin(), received.begin() + static_cast<ptrdiff_t>(m_bodyOffset));
    m_bodyOffset = 0;
  }
}
