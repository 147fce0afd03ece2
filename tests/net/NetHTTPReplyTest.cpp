/*
 * Checks the incremental reply reader NetHTTPReply with no sockets involved. The Feed helper
 * appends a reply to a byte buffer piece by piece and calls Examine after each piece until the
 * reader wants more bytes or settles. It can pass a sink so the body streams out instead of
 * staying in the buffer. Table-driven cases run every end mode across piece sizes and
 * per-examination shares, so no result may depend on where the bytes are split. Further tests
 * cover header field parsing, header and buffer limits, a failing sink, buffer trimming while
 * streaming, and FindPatternInBuffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetHTTPReply.h"

namespace {

using Progress = NetHTTPReply::Progress;

// 1 << 30 is 1073741824 bytes, far beyond any reply here, so passing it as a limit never cuts a
// reply short.
constexpr size_t kNoLimit = size_t{1} << 30;

// Feeds a reply to a reader in pieces of the given size, as a connection would deliver it,
// examining after each piece; the peer closes after the last piece when closeAtEnd is set.
struct Feed {
  // The reader under test; each test calls Reset with an end mode before Run, since Reset is where
  // the mode is given.
  NetHTTPReply reply;
  // The buffer the reader examines. With a sink the reader may erase streamed bytes from its
  // front, so positions in it only hold against the reader's current offsets.
  std::vector<uint8_t> received;
  // Everything the sink was handed, in order of the calls.
  std::string streamed;
  // Chooses whether Examine is given the sink or nullptr; with nullptr the body is kept in
  // received.
  bool streaming = false;
  // What the sink returns; false lets a test make the sink fail.
  bool sinkAccepts = true;
  // bufferLimit caps how large a kept reply may grow; examineLimit caps the bytes one Examine call
  // may take, and the sink checks that cap.
  size_t bufferLimit = kNoLimit;
  size_t examineLimit = kNoLimit;
  // How many examinations stopped at their share of the bytes.
  int pauses = 0;

  // Appends bytes in slices of piece bytes and examines after each one, returning the first result
  // other than kWaiting, or kWaiting once all bytes are in. Only the examination after the final
  // slice sees the peer closed: for "hello" with piece 3 the slices are "hel" and "lo", and
  // closeAtEnd reaches Examine only with "lo".
  Progress Run(const std::string& bytes, size_t piece, bool closeAtEnd) {
    Progress progress = Progress::kWaiting;
    // The at == 0 clause gives an empty reply one examination, which is how a close with nothing
    // received gets reported.
    for (size_t at = 0; at < bytes.size() || at == 0; at += piece) {
      const std::string part = bytes.substr(at, piece);
      received.insert(received.end(), part.begin(), part.end());
      // True on the final slice, where at + piece reaches or passes the size; for an empty string
      // it is true at once.
      const bool last = at + piece >= bytes.size();
      progress = Examine(closeAtEnd && last);
      // A result other than kWaiting is final, so later slices are neither appended nor examined.
      if (progress != Progress::kWaiting) {
        return progress;
      }
    }
    return progress;
  }

  // Examines until the reader wants more bytes or is done.
  Progress Examine(bool peerClosed) {
    // Records what it is given and flags any single call larger than examineLimit, since one
    // examination may hand over at most one share.
    const NetHTTPReply::BodySink sink = [this](const uint8_t* data, size_t size) {
      EXPECT_LE(size, examineLimit) << "more than one examination's share";
      streamed.append(reinterpret_cast<const char*>(data), size);
      return sinkAccepts;
    };
    // Starting at kHeader makes the loop run at least once. kHeader and kPaused both mean work is
    // left in bytes already received, so the reader is examined again at once instead of waiting
    // for another piece.
    Progress progress = Progress::kHeader;
    while (progress == Progress::kHeader || progress == Progress::kPaused) {
      progress = reply.Examine(received, peerClosed, bufferLimit, examineLimit, streaming ? sink : nullptr);
      pauses += progress == Progress::kPaused ? 1 : 0;
    }
    return progress;
  }

  // Cuts the body out of received by the offset and size the reader reports; it is only meaningful
  // for a kept reply, because streaming may have removed bytes from the buffer.
  std::string KeptBody() const {
    return std::string(
        received.begin() + static_cast<ptrdiff_t>(reply.GetBodyOffset()),
        received.begin() + static_cast<ptrdiff_t>(reply.GetBodyOffset() + reply.GetBodySize()));
  }
};

// One reply and its expectations: the bytes, the end mode for Reset, whether the peer closes after
// them, the result Run must return, and the body when that result is kComplete.
struct BodyCase {
  const char* name;
  std::string bytes;
  int32_t endMode;
  bool closeAtEnd;
  Progress expected;
  std::string body;
};

// Held as a std::string so cases can build replies with +.
const std::string kMarker = NetHTTPReply::kEndMarker;

// Bytes past a complete body are ignored: "bytes past the length" keeps "he" of "hello". A
// lower-case content-length is not recognised, so that case ends by its blank-line mode at close
// with all five bytes. In blank-line mode the ending "\n\n" stays in the body. kNoHeader comes
// when the peer closes, or the marker appears, before a header has ended.
std::vector<BodyCase> BodyCases() {
  return {
      {"length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", NETHTTP_END_MARKER, false,
       Progress::kComplete, "hello"},
      {"bytes past the length", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhello", NETHTTP_END_MARKER,
       false, Progress::kComplete, "he"},
      {"length zero", "HTTP/1.0 204 No\r\nContent-Length: 0\r\n\r\n", NETHTTP_END_MARKER, false,
       Progress::kComplete, ""},
      {"length short at close", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhello", NETHTTP_END_MARKER, true,
       Progress::kTruncated, ""},
      {"lower-case length is no length", "HTTP/1.0 200 OK\r\ncontent-length: 2\r\n\r\nhello",
       NETHTTP_END_BLANK_LINE, true, Progress::kComplete, "hello"},
      {"marker", "HTTP/1.0 200 OK\r\n\r\ndata" + kMarker, NETHTTP_END_MARKER, false, Progress::kComplete,
       "data"},
      {"marker cuts where it stands", "HTTP/1.0 200 OK\r\n\r\nda" + kMarker + "ta", NETHTTP_END_MARKER, false,
       Progress::kComplete, "da"},
      {"no marker at close", "HTTP/1.0 200 OK\r\n\r\ndata", NETHTTP_END_MARKER, true, Progress::kTruncated,
       ""},
      {"blank line", "HTTP/1.0 200 OK\r\n\r\nab\n\ncd", NETHTTP_END_BLANK_LINE, false, Progress::kComplete,
       "ab\n\n"},
      {"close", "HTTP/1.0 200 OK\r\n\r\ndata", NETHTTP_END_BLANK_LINE, true, Progress::kComplete, "data"},
      {"empty at close", "HTTP/1.0 200 OK\r\n\r\n", NETHTTP_END_BLANK_LINE, true, Progress::kComplete, ""},
      // A header that ends in "\n\n" does not end a blank-line reply by itself.
      {"line-feed header", "HTTP/1.0 200 OK\nX: y\n\ndata", NETHTTP_END_BLANK_LINE, true, Progress::kComplete,
       "data"},
      {"no end mode waits", "HTTP/1.0 200 OK\r\n\r\ndata", 7, false, Progress::kWaiting, ""},
      {"no end mode at close", "HTTP/1.0 200 OK\r\n\r\ndata", 7, true, Progress::kTruncated, ""},
      {"closed before a header", "HTTP/1.0 200 OK\r\n", NETHTTP_END_BLANK_LINE, true, Progress::kNoHeader,
       ""},
      {"marker before a header", "HTTP/1.0 200" + kMarker, NETHTTP_END_MARKER, false, Progress::kNoHeader,
       ""},
      {"nothing at close", "", NETHTTP_END_MARKER, true, Progress::kNoHeader, ""},
  };
}

}  // namespace

// Pieces as they may arrive, and shares of them that one examination may take.
const size_t kPieces[] = {1, 3, 16, 1000};
// Shares of 1 and 2 bytes are shorter than the four-byte "\r\n\r\n", so a terminator is split
// across examinations as well as across pieces.
const size_t kExamineLimits[] = {1, 2, 5, kNoLimit};

// Runs every body case without a sink for all 16 pairs of piece size and share, and compares the
// body left in the buffer.
TEST(NetHTTPReply, BodiesKeptInTheBufferEndAsTheirModeSays) {
  for (const BodyCase& c : BodyCases()) {
    for (const size_t piece : kPieces) {
      for (const size_t examineLimit : kExamineLimits) {
        Feed feed;
        feed.examineLimit = examineLimit;
        // A fresh Feed for each pair, so no reader state or buffer carries over between runs.
        feed.reply.Reset(c.endMode);
        EXPECT_EQ(feed.Run(c.bytes, piece, c.closeAtEnd), c.expected)
            << c.name << ", pieces of " << piece << ", shares of " << examineLimit;
        if (c.expected == Progress::kComplete) {
          EXPECT_EQ(feed.KeptBody(), c.body)
              << c.name << ", pieces of " << piece << ", shares of " << examineLimit;
        }
      }
    }
  }
}

// The same cases with a sink: a completed body must reach the sink whole and in order, and
// GetStreamedBytes must count exactly those bytes.
TEST(NetHTTPReply, StreamedBodiesMatchKeptOnesAndHoldBackAPossibleMarker) {
  for (const BodyCase& c : BodyCases()) {
    for (const size_t piece : kPieces) {
      for (const size_t examineLimit : kExamineLimits) {
        Feed feed;
        feed.streaming = true;
        feed.examineLimit = examineLimit;
        feed.reply.Reset(c.endMode);
        EXPECT_EQ(feed.Run(c.bytes, piece, c.closeAtEnd), c.expected)
            << c.name << ", pieces of " << piece << ", shares of " << examineLimit;
        if (c.expected == Progress::kComplete) {
          EXPECT_EQ(feed.streamed, c.body)
              << c.name << ", pieces of " << piece << ", shares of " << examineLimit;
          EXPECT_EQ(feed.reply.GetStreamedBytes(), static_cast<int64_t>(c.body.size()));
        }
        // The marker never reaches the sink, even in part.
        EXPECT_EQ(feed.streamed.find("MVEND"), std::string::npos) << c.name;
      }
    }
  }
}

// One arrival of about 100 KB with shares of 1000 bytes must take roughly 100 examinations. The
// 100000 body bytes divided by 1000 give 100 shares, and the header and the ending shift the count
// of kPaused results by at most one either way. This holds both for kept bodies searched for their
// end and for streamed ones.
TEST(NetHTTPReply, ALargeArrivalIsExaminedInShares) {
  const std::string body(100000, 'b');
  struct Case {
    const char* name;
    std::string reply;
    int32_t endMode;
    bool streaming;
  };
  const Case cases[] = {
      {"kept, marker", "HTTP/1.0 200 OK\r\n\r\n" + body + kMarker, NETHTTP_END_MARKER, false},
      {"kept, blank line", "HTTP/1.0 200 OK\r\n\r\n" + body + "\n\n", NETHTTP_END_BLANK_LINE, false},
      {"streamed, length", "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + body, NETHTTP_END_MARKER,
       true},
      {"streamed, marker", "HTTP/1.0 200 OK\r\n\r\n" + body + kMarker, NETHTTP_END_MARKER, true},
      {"streamed, blank line", "HTTP/1.0 200 OK\r\n\r\n" + body + "\n\n", NETHTTP_END_BLANK_LINE, true},
  };
  for (const Case& c : cases) {
    Feed feed;
    feed.streaming = c.streaming;
    feed.examineLimit = 1000;
    feed.reply.Reset(c.endMode);
    // All of it at once, as after frames without a check.
    EXPECT_EQ(feed.Run(c.reply, c.reply.size(), false), Progress::kComplete) << c.name;
    EXPECT_GE(feed.pauses, 99) << c.name;
    EXPECT_LE(feed.pauses, 101) << c.name;
  }
}

// A field name must start its line, so X-Location is ignored, and the first Location and
// Content-Length win over later ones. Location keeps only its second word. Content-Length skips
// spaces and reads digits up to the first non-digit, giving 42 from "   42abc". The reply waits
// because the 42-byte body never arrives.
TEST(NetHTTPReply, HeaderFields) {
  Feed feed;
  feed.reply.Reset(NETHTTP_END_MARKER);
  const std::string header =
      "HTTP/1.1 302 Found\r\n"
      "X-Location: nowhere\r\n"
      "Location: http://a/b extra\r\n"
      "Location: http://second/\r\n"
      "Content-Length:   42abc\r\n"
      "Content-Length: 7\r\n\r\n";
  EXPECT_EQ(feed.Run(header, header.size(), false), Progress::kWaiting);
  ASSERT_TRUE(feed.reply.HasHeader());
  // The header comes back as received, including its terminating blank line.
  EXPECT_EQ(feed.reply.GetHeader(), header);
  EXPECT_EQ(feed.reply.GetStatus(), 302);
  EXPECT_EQ(feed.reply.GetLocation(), "http://a/b");
  EXPECT_EQ(feed.reply.GetContentLength(), 42);
}

// Words are split at single spaces, so two spaces after the colon make the second word empty. A
// line with no usable second word is passed over and later lines are searched. No space after the
// colon, or a lower-case name, gives no location.
TEST(NetHTTPReply, LocationIsTheSecondWordOfTheFirstLineThatGivesOne) {
  struct Case {
    const char* lines;
    const char* location;
  };
  const Case cases[] = {
      {"Location: /a /b\r\n", "/a"},
      {"Location: \r\nLocation: /b\r\n", "/b"},
      {"Location:  /a\r\nLocation: /b\r\n", "/b"},  // an empty second word gives none
      {"Location:/a\r\n", ""},
      {"location: /a\r\n", ""},
      {"Loca\rtion: /a\r\n", "/a"},  // carriage returns are dropped anywhere
  };
  for (const Case& c : cases) {
    Feed feed;
    feed.reply.Reset(NETHTTP_END_MARKER);
    // A piece of 1024 delivers each reply in one slice; the reply then waits for a body, which
    // does not matter since only the location is read.
    feed.Run(std::string("HTTP/1.0 302 Found\r\n") + c.lines + "\r\n", 1024, false);
    EXPECT_EQ(feed.reply.GetLocation(), c.location) << c.lines;
  }
}

// 21,000 filler lines of "X\r\n" put 63,000 bytes before the fields, still under kHeaderLimit, so
// fields must be found wherever they lie in an allowed header.
TEST(NetHTTPReply, FieldsAfterThousandsOfLines) {
  std::string header = "HTTP/1.0 302 Found\r\n";
  for (int line = 0; line < 21000; ++line) {
    header += "X\r\n";
  }
  header += "Content-Length: 3\r\nLocation: /far\r\n\r\n";
  ASSERT_LT(header.size(), NetHTTPReply::kHeaderLimit);
  Feed feed;
  feed.reply.Reset(NETHTTP_END_MARKER);
  feed.Run(header, header.size(), false);
  ASSERT_TRUE(feed.reply.HasHeader());
  EXPECT_EQ(feed.reply.GetStatus(), 302);
  EXPECT_EQ(feed.reply.GetContentLength(), 3);
  EXPECT_EQ(feed.reply.GetLocation(), "/far");
}

// Values past 2147483647, the largest int32_t, are clamped to it rather than wrapping. A sign, a
// non-digit, an empty value or a space before the colon leaves HasContentLength false and the
// length 0.
TEST(NetHTTPReply, ContentLengthSaturatesAndNeedsDigits) {
  struct Case {
    const char* line;
    bool present;
    int32_t length;
  };
  const Case cases[] = {
      {"Content-Length: 2147483647", true, 2147483647},
      {"Content-Length: 2147483648", true, 2147483647},
      {"Content-Length: 99999999999999999999999", true, 2147483647},
      {"Content-Length: -5", false, 0},
      {"Content-Length: x", false, 0},
      {"Content-Length:", false, 0},
      {"Content-Length : 5", false, 0},
  };
  for (const Case& c : cases) {
    Feed feed;
    feed.reply.Reset(NETHTTP_END_MARKER);
    feed.Run(std::string("HTTP/1.0 200 OK\r\n") + c.line + "\r\n\r\n", 1024, false);
    EXPECT_EQ(feed.reply.HasContentLength(), c.present) << c.line;
    EXPECT_EQ(feed.reply.GetContentLength(), c.length) << c.line;
  }
}

// The status is the word after the first single space of the first line. A double space, a missing
// word or a line without a space gives 0, and an oversized number clamps to 2147483647.
TEST(NetHTTPReply, StatusIsTheSecondWordOfTheFirstLine) {
  struct Case {
    const char* firstLine;
    int32_t status;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK", 200}, {"HTTP/1.0 500", 500}, {"HTTP/1.0  200 OK", 0},
      {"HTTP/1.0", 0},          {"garbage", 0},        {"HTTP/1.0 99999999999", 2147483647},
  };
  for (const Case& c : cases) {
    Feed feed;
    feed.reply.Reset(NETHTTP_END_MARKER);
    feed.Run(std::string(c.firstLine) + "\r\n\r\n", 1024, false);
    EXPECT_EQ(feed.reply.GetStatus(), c.status) << c.firstLine;
  }
}

// In blank-line mode, with both endings present in one examination, the header runs to "\r\n\r\n"
// and takes in the earlier "\n\n"; the body is then "body" up to the close.
TEST(NetHTTPReply, CarriageReturnHeaderEndWinsOverAnEarlierBlankLine) {
  Feed feed;
  feed.reply.Reset(NETHTTP_END_BLANK_LINE);
  const std::string bytes = "HTTP/1.0 200 OK\n\nX\r\n\r\nbody";
  EXPECT_EQ(feed.Run(bytes, bytes.size(), true), Progress::kComplete);
  EXPECT_EQ(feed.reply.GetHeader(), "HTTP/1.0 200 OK\n\nX\r\n\r\n");
  EXPECT_EQ(feed.KeptBody(), "body");
}

// endless puts kHeaderLimit bytes of filler after the status line, so the header passes its limit
// without a terminator, and the reader gives up with kNoHeader even though the peer never closes.
TEST(NetHTTPReply, AHeaderBeyondItsLimitEndsTheReply) {
  Feed feed;
  feed.reply.Reset(NETHTTP_END_MARKER);
  const std::string endless = "HTTP/1.0 200 OK\r\n" + std::string(NetHTTPReply::kHeaderLimit, 'x');
  EXPECT_EQ(feed.Run(endless, 4096, false), Progress::kNoHeader);

  // A terminator that only comes past the limit does not count either.
  Feed late;
  late.reply.Reset(NETHTTP_END_MARKER);
  // The whole reply, "\r\n\r\n" included, arrives in one slice, so the terminator is present but
  // lies beyond the limit.
  EXPECT_EQ(late.Run(endless + "\r\n\r\n", endless.size() + 4, false), Progress::kNoHeader);
}

// bufferLimit 100 covers header and body together. 39 + 61 = 100 fits, while 39 + 62 = 101 does
// not, which Content-Length shows before any body arrives. In close mode 19 + 81 = 100 fits and 19
// + 82 = 101 does not. Without a marker, 19 + 100 bytes overflow while still waiting.
TEST(NetHTTPReply, AKeptReplyMustFitItsLimit) {
  const std::string header = "HTTP/1.0 200 OK\r\n\r\n";  // 19 bytes
  const auto withLength = [](size_t length) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";  // 39 bytes
  };
  struct Case {
    const char* name;
    std::string bytes;
    int32_t endMode;
    bool closeAtEnd;
    bool streaming;
    Progress expected;
  };
  const Case cases[] = {
      {"length that fits", withLength(61) + std::string(61, 'x'), NETHTTP_END_MARKER, false, false,
       Progress::kComplete},
      {"length one past", withLength(62), NETHTTP_END_MARKER, false, false, Progress::kTooLarge},
      {"marker that fits", header + std::string(64, 'x') + kMarker, NETHTTP_END_MARKER, false, false,
       Progress::kComplete},
      {"no marker in the limit", header + std::string(100, 'x'), NETHTTP_END_MARKER, false, false,
       Progress::kTooLarge},
      {"close that fits", header + std::string(81, 'x'), NETHTTP_END_BLANK_LINE, true, false,
       Progress::kComplete},
      {"close one past", header + std::string(82, 'x'), NETHTTP_END_BLANK_LINE, true, false,
       Progress::kTooLarge},
      // A streamed body is not held by the limit.
      {"streamed", header + std::string(1000, 'x') + kMarker, NETHTTP_END_MARKER, false, true,
       Progress::kComplete},
  };
  for (const Case& c : cases) {
    Feed feed;
    feed.bufferLimit = 100;
    feed.streaming = c.streaming;
    feed.reply.Reset(c.endMode);
    // Slices of 64 bytes make the limit be crossed between pieces rather than within one arrival.
    EXPECT_EQ(feed.Run(c.bytes, 64, c.closeAtEnd), c.expected) << c.name;
  }
}

// With a sink that returns false, Run reports kSinkFailed instead of completing the three-byte
// body.
TEST(NetHTTPReply, ASinkThatFailsStopsTheBody) {
  Feed feed;
  feed.streaming = true;
  feed.sinkAccepts = false;
  feed.reply.Reset(NETHTTP_END_MARKER);
  EXPECT_EQ(feed.Run("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", 100, false), Progress::kSinkFailed);
}

TEST(NetHTTPReply, StreamingDropsTakenBytesFromTheBufferInBulk) {
  const std::string header = "HTTP/1.0 200\n\n";
  const std::string body = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Feed feed;
  feed.streaming = true;
  feed.reply.Reset(7);  // no end: the body streams on
  // The bytes go straight into received and are examined with a local sink, bypassing Feed::Run,
  // so the buffer size can be watched after each single examination.
  feed.received.assign(header.begin(), header.end());
  feed.received.insert(feed.received.end(), body.begin(), body.end());
  const size_t whole = feed.received.size();
  std::string streamed;
  const NetHTTPReply::BodySink sink = [&](const uint8_t* data, size_t size) {
    streamed.append(reinterpret_cast<const char*>(data), size);
    return true;
  };
  // The first call stops at the end of the header with kHeader; each later call streams up to 10
  // bytes and pauses.
  ASSERT_EQ(feed.reply.Examine(feed.received, false, kNoLimit, 10, sink), Progress::kHeader);
  // The header, then a share at a time, stay until they are half the buffer.
  while (feed.received.size() == whole) {
    ASSERT_EQ(feed.reply.Examine(feed.received, false, kNoLimit, 10, sink), Progress::kPaused);
  }
  // With a 14-byte header and a 62-byte body (76 in all), and each share taking its full 10 bytes,
  // taken goes 24, 34, 44. 44 * 2 >= 76 is the first to reach half, so 30 bytes are streamed and
  // received then holds the last 32 body bytes. The two checks bound taken to the share in which
  // half was reached.
  const size_t taken = header.size() + streamed.size();
  EXPECT_GE(taken * 2, whole);
  EXPECT_LT((taken - 10) * 2, whole);
  EXPECT_EQ(std::string(feed.received.begin(), feed.received.end()), body.substr(streamed.size()));
  EXPECT_EQ(streamed, body.substr(0, streamed.size()));
}

// Returns the index just past the first match at or after the optional start, or npos. In
// "abcabc", "bc" at 1 gives 3, and from 2 the next "bc" gives 6. A length of 2, or a start of 6,
// leaves no room for a match.
TEST(NetHTTPReply, FindPatternInBufferGivesTheIndexPastTheFirstOccurrence) {
  const std::string text = "abcabc";
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  EXPECT_EQ(FindPatternInBuffer(data, text.size(), "bc"), 3u);
  EXPECT_EQ(FindPatternInBuffer(data, text.size(), "bc", 2), 6u);
  EXPECT_EQ(FindPatternInBuffer(data, text.size(), "cb"), std::string::npos);
  EXPECT_EQ(FindPatternInBuffer(data, 2, "bc"), std::string::npos);
  EXPECT_EQ(FindPatternInBuffer(data, text.size(), "a", 6), std::string::npos);
}
