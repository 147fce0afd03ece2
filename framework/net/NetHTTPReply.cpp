#include "net/NetHTTPReply.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/LineTable.h"
#include "core/TextUtils.h"

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Leading blanks skipped, then the digits up to the first other character, saturated at
// 2^31 - 1. False when there are no digits.
bool ParseDecimal(const std::string& text, int32_t& value) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos || text[i] < '0' || text[i] > '9') {
    return false;
  }
  int64_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = std::min<int64_t>(number * 10 + (text[i] - '0'), kInt32Max);
  }
  value = static_cast<int32_t>(number);
  return true;
}

// Where a search for a pattern of this length may resume after searched bytes held none.
size_t ResumeAt(size_t searched, size_t patternLength) {
  return searched >= patternLength - 1 ? searched - (patternLength - 1) : 0;
}

}  // namespace

size_t FindPatternInBuffer(const uint8_t* data, size_t size, const std::string& pattern, size_t from) {
  if (from >= size) {
    return std::string_view::npos;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t found = bytes.find(pattern, from);
  return found == std::string_view::npos ? found : found + pattern.size();
}

void NetHTTPReply::Reset(int32_t endMode) {
  *this = NetHTTPReply();
  m_endMode = endMode;
}

NetHTTPReply::Progress NetHTTPReply::Examine(std::vector<uint8_t>& received, bool peerClosed,
                                             size_t bufferLimit, const BodySink& sink) {
  if (!m_hasHeader) {
    return FindHeader(received, peerClosed, sink != nullptr);
  }
  return sink ? StreamBody(received, peerClosed, sink) : ReadKeptBody(received, peerClosed, bufferLimit);
}

NetHTTPReply::Progress NetHTTPReply::FindHeader(std::vector<uint8_t>& received, bool peerClosed,
                                                bool streaming) {
  const size_t limit = std::min(received.size(), kHeaderLimit);
  size_t end = FindPatternInBuffer(received.data(), limit, "\r\n\r\n", ResumeAt(m_searched, 4));
  if (end == std::string::npos) {
    end = FindPatternInBuffer(received.data(), limit, "\n\n", ResumeAt(m_searched, 2));
  }
  if (end == std::string::npos) {
    m_searched = limit;
    const bool markerCame = m_endMode == NETHTTP_END_MARKER &&
                            FindPatternInBuffer(received.data(), limit, kEndMarker) != std::string::npos;
    return peerClosed || markerCame || received.size() >= kHeaderLimit ? Progress::kNoHeader
                                                                       : Progress::kWaiting;
  }
  m_header.assign(reinterpret_cast<const char*>(received.data()), end);
  m_hasHeader = true;
  ParseHeaderFields();
  if (streaming) {
    received.erase(received.begin(), received.begin() + static_cast<ptrdiff_t>(end));
    m_bodyOffset = 0;
  } else {
    m_bodyOffset = end;
  }
  m_searched = m_bodyOffset;
  return Progress::kHeader;
}

void NetHTTPReply::ParseHeaderFields() {
  const LineTable lines(m_header);
  const std::vector<std::string> firstWords = lines.SplitLine(0, " ");
  m_status = firstWords.size() > 1 ? TextToInt(firstWords[1]) : 0;
  bool lengthLineSeen = false;
  for (int32_t n = 0; n < static_cast<int32_t>(lines.GetLineCount()); ++n) {
    const std::string line = lines.GetLine(n);
    const size_t colon = line.find(':');
    if (!lengthLineSeen && colon != std::string::npos && line.compare(0, colon, "Content-Length") == 0) {
      lengthLineSeen = true;
      m_hasContentLength = ParseDecimal(line.substr(colon + 1), m_contentLength);
    }
    const std::vector<std::string> words = lines.SplitLine(n, " ");
    if (m_location.empty() && words.size() > 1 && words[0] == "Location:") {
      m_location = words[1];
    }
  }
}

NetHTTPReply::Progress NetHTTPReply::ReadKeptBody(const std::vector<uint8_t>& received, bool peerClosed,
                                                  size_t bufferLimit) {
  const size_t size = received.size();
  if (m_hasContentLength) {
    const auto length = static_cast<size_t>(m_contentLength);
    if (size - m_bodyOffset >= length) {
      m_bodySize = length;
      return Progress::kComplete;
    }
    if (m_bodyOffset + length > bufferLimit) {
      return Progress::kTooLarge;
    }
    return peerClosed ? Progress::kTruncated : Progress::kWaiting;
  }
  if (m_endMode == NETHTTP_END_MARKER) {
    const std::string marker = kEndMarker;
    const size_t end =
        FindPatternInBuffer(received.data(), size, marker, ResumeAt(m_searched, marker.size()));
    if (end != std::string::npos) {
      m_bodySize = end - marker.size() - m_bodyOffset;
      return Progress::kComplete;
    }
  } else if (m_endMode == NETHTTP_END_BLANK_LINE) {
    const size_t end = FindPatternInBuffer(received.data(), size, "\n\n", ResumeAt(m_searched, 2));
    if (end != std::string::npos || peerClosed) {
      m_bodySize = (end != std::string::npos ? end : size) - m_bodyOffset;
      return Progress::kComplete;
    }
  }
  m_searched = size;
  if (peerClosed) {
    return Progress::kTruncated;
  }
  return size >= bufferLimit ? Progress::kTooLarge : Progress::kWaiting;
}

NetHTTPReply::Progress NetHTTPReply::StreamBody(std::vector<uint8_t>& received, bool peerClosed,
                                                const BodySink& sink) {
  size_t deliver = received.size();
  bool complete = false;
  if (m_hasContentLength) {
    // Bytes past the announced length are not part of the body.
    deliver =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(deliver), m_contentLength - m_streamed));
    complete = m_streamed + static_cast<int64_t>(deliver) >= m_contentLength;
  } else if (m_endMode == NETHTTP_END_MARKER) {
    const std::string marker = kEndMarker;
    const size_t end = FindPatternInBuffer(received.data(), received.size(), marker);
    complete = end != std::string::npos;
    // Without the marker, its first bytes may be at the end: hold them back.
    deliver = complete ? end - marker.size() : received.size() - std::min(received.size(), marker.size() - 1);
  } else if (m_endMode == NETHTTP_END_BLANK_LINE) {
    // The blank line may straddle what was streamed before and what came now.
    const bool splitBlankLine = m_streamedEndsWithLineFeed && !received.empty() && received[0] == '\n';
    const size_t end = splitBlankLine ? 1 : FindPatternInBuffer(received.data(), received.size(), "\n\n");
    complete = end != std::string::npos || peerClosed;
    deliver = end != std::string::npos ? end : received.size();
  }
  if (m_streamed + static_cast<int64_t>(deliver) > kInt32Max) {
    return Progress::kTooLarge;
  }
  if (!Deliver(received, deliver, sink)) {
    return Progress::kSinkFailed;
  }
  if (complete) {
    received.clear();
    return Progress::kComplete;
  }
  return peerClosed ? Progress::kTruncated : Progress::kWaiting;
}

bool NetHTTPReply::Deliver(std::vector<uint8_t>& received, size_t count, const BodySink& sink) {
  if (count == 0) {
    return true;
  }
  if (!sink(received.data(), count)) {
    return false;
  }
  m_streamed += static_cast<int64_t>(count);
  m_streamedEndsWithLineFeed = received[count - 1] == '\n';
  received.erase(received.begin(), received.begin() + static_cast<ptrdiff_t>(count));
  return true;
}
