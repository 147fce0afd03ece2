#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/BaseApp.h"
#include "net/NetHTTP.h"
#include "net/NetSocket_Common.h"
#include "runtime/SaveFolder.h"
#include "support/CallCost.h"
#include "support/LoopbackServer.h"
#include "support/TestApp.h"
#include "support/TestClock.h"
#include "support/UnansweringListener.h"

namespace {

using Ending = LoopbackServer::Ending;

const std::string kMarker = NetHTTPReply::kEndMarker;

// Reads the file as raw bytes; a file that does not open gives an empty string, so a missing
// download never matches a non-empty body.
std::string ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// True when the name opens for reading; a relative name resolves against the working directory.
bool FileExists(const std::string& name) { return std::ifstream(name).good(); }

// A path in the test program's own save folder, which goes with the program.
std::string ScratchFile(const std::string& name) { return GetSaveFolderPath() + name; }

// Members are built in declaration order, so the app exists before the server and the client, and
// the client is destroyed first, before the server it may still be connected to.
class NetHTTPTest : public ::testing::Test {
protected:
  // Polls as the frame loop would, letting the server answer before each poll and moving the
  // clock one check interval, so that every poll examines the reply.
  void Drive() { Drive(server); }
  // Stops once the request leaves NETHTTP_IN_PROGRESS or after 100 frames, so a stuck request
  // fails the caller's state check instead of hanging. WaitUntilQuiet comes first so the server
  // has written all it will before the poll that should read it.
  void Drive(LoopbackServer& answering) {
    for (int frame = 0; frame < 100 && http.GetState() == NETHTTP_IN_PROGRESS; ++frame) {
      answering.WaitUntilQuiet();
      app.StepFor(NetHTTP::kCheckIntervalMs, 20);
      http.Poll();
    }
  }

  // A null reply, as after a failure or with an output file, reads as an empty body; otherwise
  // GetReceivedBytes gives the length.
  std::string Body() {
    const auto* data = reinterpret_cast<const char*>(http.GetReplyData());
    return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(http.GetReceivedBytes()));
  }

  // Queues one reply on the fixture server and requests the path "file" with the given end mode.
  // The server closes after the reply unless it is told to hold, which lets a test choose whether
  // the close or the end mode ends the body.
  void Fetch(const std::string& reply, int32_t endMode, Ending ending = Ending::kClose) {
    server.AddReply({reply, ending});
    http.SetTarget("127.0.0.1", server.GetPort(), "file", endMode);
    ASSERT_TRUE(http.SendRequest());
    Drive();
  }

  // Starts a fresh request of the whole path "" to a server of one case, which answers it with reply.
  bool SendToCaseServer(LoopbackServer& caseServer, const LoopbackServer::Reply& reply, int32_t endMode) {
    // ResetRequest(true) clears the earlier request, so one client serves every case of a test.
    caseServer.AddReply(reply);
    http.ResetRequest(true);
    http.SetTarget("127.0.0.1", caseServer.GetPort(), "", endMode);
    return http.SendRequest();
  }

  TestApp& app = InitTestApp();
  LoopbackServer server;
  NetHTTP http;
};

}  // namespace

// Spaces in the path become "+". Form fields are joined as name=value with "&" and their reserved
// characters percent-encoded, so "a+b=x%26y%3Dz&n=1" is the 17 bytes Content-Length gives. A
// length argument of 3 cuts "abcdef" to "abc". A field with an empty name sends its value
// unencoded and turns the method into PUT.
TEST_F(NetHTTPTest, RequestBytes) {
  struct Case {
    const char* name;
    std::function<void(NetHTTP&)> addFields;
    const char* path;
    std::string request;
  };
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  const Case cases[] = {
      {"get", [](NetHTTP&) {}, "my file.txt", "GET /my+file.txt HTTP/1.0\r\nAccept: */*\r\n" + host + "\r\n"},
      {"post",
       [](NetHTTP& h) {
         h.AddPostField("a b", "x&y=z");
         h.AddPostField("n", "1");
       },
       "form",
       "POST /form HTTP/1.0\r\nAccept: */*\r\n" + host + form +
           "Content-Length: 17\r\n\r\na+b=x%26y%3Dz&n=1"},
      {"value length", [](NetHTTP& h) { h.AddPostField("v", "abcdef", 3); }, "",
       "POST / HTTP/1.0\r\nAccept: */*\r\n" + host + form + "Content-Length: 5\r\n\r\nv=abc"},
      {"put", [](NetHTTP& h) { h.AddPostField("", "k=1 2"); }, "up",
       "PUT /up HTTP/1.0\r\nAccept: */*\r\n" + host + form + "Content-Length: 5\r\n\r\nk=1 2"},
  };
  for (const Case& c : cases) {
    LoopbackServer caseServer;
    // The reply only lets the exchange end; what is checked is the request the server read.
    caseServer.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", Ending::kClose});
    http.ResetRequest(true);
    http.SetTarget("127.0.0.1", caseServer.GetPort(), c.path, NETHTTP_END_MARKER);
    c.addFields(http);
    ASSERT_TRUE(http.SendRequest()) << c.name;
    // No Poll comes between SendRequest and the check; waiting for the server to go quiet is what
    // lets it finish reading the request.
    caseServer.WaitUntilQuiet();
    EXPECT_EQ(caseServer.GetRequests(), std::vector<std::string>{c.request}) << c.name;
  }
}

// With the server holding the connection open, only Content-Length can end the body. The kept data
// is followed by a zero byte, so index 5 of a five-byte body is readable and 0.
TEST_F(NetHTTPTest, ABodyWithContentLengthIsKeptInMemoryWithAClosingZero) {
  const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n";
  Fetch(header + "hello", NETHTTP_END_MARKER, Ending::kHold);
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NONE);
  EXPECT_EQ(http.GetReplyStatus(), 200);
  EXPECT_EQ(http.GetContentLength(), 5);
  EXPECT_EQ(http.GetReplyHeader(), header);
  EXPECT_EQ(http.GetReceivedBytes(), 5);
  EXPECT_EQ(Body(), "hello");
  EXPECT_EQ(http.GetReplyData()[5], 0);
}

// A 500, and a 302 without a Location, still finish and hand over their bodies. Bytes after the
// marker are dropped, and in blank-line mode the "\n\n" stays in the body.
TEST_F(NetHTTPTest, EveryEndMode) {
  struct Case {
    const char* name;
    std::string reply;
    int32_t endMode;
    Ending ending;
    std::string body;
  };
  const Case cases[] = {
      {"length", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\ndata", NETHTTP_END_MARKER, Ending::kHold,
       "data"},
      {"marker", "HTTP/1.0 200 OK\r\n\r\ndata" + kMarker + "after", NETHTTP_END_MARKER, Ending::kHold,
       "data"},
      {"blank line", "HTTP/1.0 200 OK\r\n\r\ndata\n\nafter", NETHTTP_END_BLANK_LINE, Ending::kHold,
       "data\n\n"},
      {"close", "HTTP/1.0 200 OK\r\n\r\ndata", NETHTTP_END_BLANK_LINE, Ending::kClose, "data"},
      {"line-feed header", "HTTP/1.0 200 OK\nContent-Length: 4\n\ndata", NETHTTP_END_MARKER, Ending::kHold,
       "data"},
      {"server error", "HTTP/1.0 500 Oops\r\nContent-Length: 4\r\n\r\ndata", NETHTTP_END_MARKER,
       Ending::kHold, "data"},
      {"redirect without a location", "HTTP/1.0 302 Found\r\nContent-Length: 4\r\n\r\ndata",
       NETHTTP_END_MARKER, Ending::kHold, "data"},
  };
  for (const Case& c : cases) {
    LoopbackServer caseServer;
    ASSERT_TRUE(SendToCaseServer(caseServer, {c.reply, c.ending}, c.endMode)) << c.name;
    Drive(caseServer);
    EXPECT_EQ(http.GetState(), NETHTTP_FINISHED) << c.name;
    EXPECT_EQ(Body(), c.body) << c.name;
  }
}

TEST_F(NetHTTPTest, AnyStatusButNotFoundIsDeliveredWithItsNumber) {
  Fetch("HTTP/1.1 503 Busy\r\nContent-Length: 2\r\n\r\nno", NETHTTP_END_MARKER);
  EXPECT_EQ(http.GetState(), NETHTTP_FINISHED);
  EXPECT_EQ(http.GetReplyStatus(), 503);
  EXPECT_EQ(Body(), "no");
}

// A 404 fails with no reply data even though its body arrived complete; its status stays readable.
TEST_F(NetHTTPTest, NotFoundFailsEvenWithABody) {
  Fetch("HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", NETHTTP_END_MARKER);
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NOT_FOUND);
  EXPECT_EQ(http.GetReplyStatus(), 404);
  EXPECT_EQ(http.GetReplyData(), nullptr);
}

// A close before the header has ended is reported as NETHTTP_ERROR_NO_CONNECTION, and a close
// inside the body as NETHTTP_ERROR_TIMED_OUT, in either end mode.
TEST_F(NetHTTPTest, AServerThatClosesEarly) {
  struct Case {
    const char* name;
    std::string reply;
    int32_t endMode;
    int32_t error;
  };
  const Case cases[] = {
      {"nothing, marker mode", "", NETHTTP_END_MARKER, NETHTTP_ERROR_NO_CONNECTION},
      {"half a header, blank-line mode", "HTTP/1.0 200 OK\r\n", NETHTTP_END_BLANK_LINE,
       NETHTTP_ERROR_NO_CONNECTION},
      {"half a body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf", NETHTTP_END_MARKER,
       NETHTTP_ERROR_TIMED_OUT},
      {"no marker", "HTTP/1.0 200 OK\r\n\r\ndata", NETHTTP_END_MARKER, NETHTTP_ERROR_TIMED_OUT},
  };
  for (const Case& c : cases) {
    LoopbackServer caseServer;
    ASSERT_TRUE(SendToCaseServer(caseServer, {c.reply, Ending::kClose}, c.endMode)) << c.name;
    const double start = TestClock::Now();
    Drive(caseServer);
    // The close itself ends the request, long before the idle limit.
    EXPECT_LT(TestClock::Now() - start, 2000) << c.name;
    EXPECT_EQ(http.GetState(), NETHTTP_FAILED) << c.name;
    EXPECT_EQ(http.GetError(), c.error) << c.name;
  }
}

// The server holds the connection without sending a byte. Polling once per second of test clock
// keeps the request in progress through the loop and one more poll; a single further millisecond
// makes the next poll fail it as timed out.
TEST_F(NetHTTPTest, ASilentServerFailsAfterTheIdleLimit) {
  server.AddReply({"", Ending::kHold});
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  server.WaitUntilQuiet();
  for (int32_t waited = 0; waited < NetHTTP::kIdleLimitMs; waited += 1000) {
    http.Poll();
    ASSERT_EQ(http.GetState(), NETHTTP_IN_PROGRESS) << waited;
    TestClock::Advance(1000);
  }
  http.Poll();
  EXPECT_EQ(http.GetState(), NETHTTP_IN_PROGRESS);
  TestClock::Advance(1);
  http.Poll();
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_TIMED_OUT);
}

// At exactly one check interval after the last check, a poll still finds the request in progress
// although the reply has arrived. One more millisecond lets the next poll examine and finish it,
// so a check is due only once the tick passes the last check plus the interval.
TEST_F(NetHTTPTest, TheReplyIsExaminedOnlyAtATickPastTheNextCheck) {
  // While the game is paused the checks follow the system tick, which moves with the test clock.
  app.GetGameTimer().SetPaused(true);
  app.Step(1);
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", Ending::kClose});
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  server.WaitUntilQuiet();
  app.Step(1);
  http.Poll();
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);
  // The tick of the check that finished the first request, from which the next due time is
  // counted.
  const uint32_t checked = AppTickMs(0);

  // The same client again, without a reset: the next check is due after checked + 333.
  ASSERT_TRUE(http.SendRequest());
  server.WaitUntilQuiet();
  app.StepFor(NetHTTP::kCheckIntervalMs, 37);
  ASSERT_EQ(AppTickMs(0), checked + NetHTTP::kCheckIntervalMs);
  http.Poll();
  EXPECT_EQ(http.GetState(), NETHTTP_IN_PROGRESS);
  app.Step(1);
  http.Poll();
  EXPECT_EQ(http.GetState(), NETHTTP_FINISHED);
  EXPECT_EQ(Body(), "ok");
}

TEST_F(NetHTTPTest, AServerThatNeverAnswersTheConnectHoldsNoCallAndFailsWithNoConnection) {
  UnansweringListener listener;
  // Each call returns within a few milliseconds; a waiting connect held a call for seconds. The
  // bound is loose so that a busy machine, wine and the sanitizers cannot trip it: this checks
  // that nothing waits on the network, not speed.
  const auto millisecondsTaken = [](const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  constexpr double kQuickMs = 1000;
  // SendRequest must return true without waiting for the connect to be answered, and within
  // kQuickMs of wall time.
  http.SetTarget("127.0.0.1", listener.GetPort(), "", NETHTTP_END_MARKER);
  EXPECT_LT(millisecondsTaken([&] { EXPECT_TRUE(http.SendRequest()); }), kQuickMs);
  const double start = TestClock::Now();
  // Steps 100 ms of test clock per poll and times each poll on the wall clock, until the request
  // fails or an idle limit's worth of test time has passed.
  while (http.GetState() == NETHTTP_IN_PROGRESS && TestClock::Now() - start < NetHTTP::kIdleLimitMs) {
    app.Step(100);
    const double taken = millisecondsTaken([&] { http.Poll(); });
    EXPECT_LT(taken, kQuickMs) << "at " << TestClock::Now() - start << " ms";
  }
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NO_CONNECTION);
  // It gave up when the connect limit passed, before the idle limit.
  EXPECT_GT(TestClock::Now() - start, NetSocket_Common::kConnectTimeLimitMs);
  EXPECT_LT(TestClock::Now() - start, NetSocket_Common::kConnectTimeLimitMs + 1000);
}

// The most time one poll may take, whatever the server sends. Sanitizers and an unoptimised
// build make the same work several times slower.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr double kPollLimitMs = 40;
#else
constexpr double kPollLimitMs = 5;
#endif

// Each case sends a fresh request to a server that misbehaves in one way and records the slowest
// poll by LeastMs, which must stay within kPollLimitMs plus ProcessorClockStepMs(). Each case also
// checks how the request ended, so a fast poll that reaches the wrong result still fails.
TEST_F(NetHTTPTest, NoPollHoldsTheFrameWhateverTheServerSends) {
  using Reply = LoopbackServer::Reply;
  // 60 << 20 is 62,914,560 bytes; the in-memory case shows this is too large to keep, while the
  // file case writes all of it.
  constexpr size_t kLargeBody = size_t{60} << 20;
  const std::string largeHeader =
      "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kLargeBody) + "\r\n\r\n";
  // 21,000 filler lines put 63,000 bytes in the header before its blank line; the body "ok"
  // matches Content-Length 2.
  std::string manyLines = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n";
  for (int line = 0; line < 21000; ++line) {
    manyLines += "X\r\n";
  }
  const Reply endlessBody = {"HTTP/1.0 200 OK\r\n\r\n", Ending::kClose, LoopbackServer::kEndless};
  const Reply largeBody = {largeHeader, Ending::kClose, kLargeBody};
  const Reply longHeader = {manyLines + "\r\nok", Ending::kHold};
  const Reply endlessHeader = {"HTTP/1.0 200 OK\r\n", Ending::kClose, LoopbackServer::kEndless};
  const Reply neverReading = {"", Ending::kHold, 0, true};
  const Reply drip = {"HTTP/1.0 200 OK\r\n\r\n" + std::string(size_t{2} << 20, 'x'), Ending::kClose,
                      LoopbackServer::kEndless, false, 1};
  // Frames move the application's time by 10 ms, so that a server that keeps sending never
  // meets the idle limit however slowly its thread runs; the silent one gets 100 ms frames.
  struct Case {
    const char* name;
    const Reply& reply;
    int32_t endMode;
    bool toFile;
    size_t requestBody;
    double frameMs;
    int32_t endState;  // after the polls: in progress for a server that never stops
    int32_t error;
  };
  const int32_t byMarker = NETHTTP_END_MARKER;
  const Case cases[] = {
      {"a body without end", endlessBody, byMarker, false, 0, 10, NETHTTP_FAILED,
       NETHTTP_ERROR_REPLY_TOO_LARGE},
      {"a 60 MB body to a file", largeBody, byMarker, true, 0, 10, NETHTTP_FINISHED, NETHTTP_ERROR_NONE},
      {"a 60 MB body in memory", largeBody, byMarker, false, 0, 10, NETHTTP_FAILED,
       NETHTTP_ERROR_REPLY_TOO_LARGE},
      {"a header of 21,000 lines", longHeader, byMarker, false, 0, 10, NETHTTP_FINISHED, NETHTTP_ERROR_NONE},
      {"a header without end", endlessHeader, NETHTTP_END_BLANK_LINE, false, 0, 10, NETHTTP_FAILED,
       NETHTTP_ERROR_NO_CONNECTION},
      {"a peer that never reads a 16 MB request", neverReading, byMarker, false, size_t{16} << 20, 100,
       NETHTTP_FAILED, NETHTTP_ERROR_TIMED_OUT},
      {"a slow drip after 2 MB", drip, byMarker, false, 0, 10, NETHTTP_IN_PROGRESS, NETHTTP_ERROR_NONE},
  };
  // The output file of the file case, kept in the save folder.
  const std::string file = ScratchFile("hostile.bin");
  // One request to a server of the case: its slowest poll, after checking how it ended.
  const auto slowestPoll = [&](const Case& c) {
    LoopbackServer hostile;
    hostile.AddReply(c.reply);
    http.ResetRequest(true);
    http.SetTarget("127.0.0.1", hostile.GetPort(), "", c.endMode);
    // The request body is one field with an empty name, which RequestBytes shows is sent
    // unencoded, so 16 MiB of 'u' go out as they are.
    const std::string requestBody(c.requestBody, 'u');
    if (!requestBody.empty()) {
      http.AddPostField("", requestBody.c_str());
    }
    EXPECT_TRUE(http.SendRequest()) << c.name;
    if (c.toFile) {
      EXPECT_TRUE(http.OpenOutputFile(file)) << c.name;
    }
    CallCost slowest;
    // A frame every millisecond or so, until the transfer ends; a server that never stops is
    // left after a thousand polls. A transfer that ends is given up to a minute, which a
    // busy machine may take to move 60 MB through the loopback.
    const auto start = std::chrono::steady_clock::now();
    // Stops as soon as the request leaves in progress. Otherwise every case gets at least 1000
    // polls. A case expected to end may go past that until a minute of wall time has passed since
    // start, while one expected to stay in progress stops at 1000.
    const auto goOn = [&](int poll) {
      if (http.GetState() != NETHTTP_IN_PROGRESS) {
        return false;
      }
      return poll < 1000 || (c.endState != NETHTTP_IN_PROGRESS &&
                             std::chrono::steady_clock::now() - start < std::chrono::minutes(1));
    };
    for (int poll = 0; goOn(poll); ++poll) {
      // The 1 ms sleep gives the server's thread time to send between polls.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.Step(c.frameMs);
      const CallCost cost = MeasureCall([&] { http.Poll(); });
      // A poll that takes a full second of wall time has waited on the network, whatever its
      // processor time.
      EXPECT_LT(cost.wallMs, 1000) << c.name << ", poll " << poll << " waited";
      // Keeps the poll with the highest LeastMs as the one to judge.
      if (cost.LeastMs() > slowest.LeastMs()) {
        slowest = cost;
      }
    }
    EXPECT_EQ(http.GetState(), c.endState) << c.name;
    EXPECT_EQ(http.GetError(), c.error) << c.name;
    if (c.endState == NETHTTP_FINISHED) {
      // The file case must count all 62,914,560 bytes, and the long-header case only its 2-byte
      // body.
      EXPECT_EQ(http.GetReceivedBytes(), c.toFile ? static_cast<int>(kLargeBody) : 2) << c.name;
    }
    return slowest;
  };
  // A slow poll is tried again, twice: a busy machine's hiccup does not come back each time, a
  // poll that does too much does.
  constexpr int kAttempts = 3;
  for (const Case& c : cases) {
    CallCost slowest;
    // An attempt within the bound ends the retries; the last attempt's slowest poll is the one
    // checked.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      slowest = slowestPoll(c);
      if (slowest.LeastMs() <= kPollLimitMs + ProcessorClockStepMs()) {
        break;
      }
    }
    EXPECT_LE(slowest.LeastMs(), kPollLimitMs + ProcessorClockStepMs())
        << c.name << ": " << slowest.processorMs << " ms of processor time, " << slowest.wallMs
        << " ms on the wall";
  }
}

TEST_F(NetHTTPTest, ARedirectKeepsTheFormBodyAndTheOutputFile) {
  const std::string name = ScratchFile("redirected.bin");
  server.AddReply({"HTTP/1.0 302 Found\r\nLocation: http://www.localhost:" +
                       std::to_string(server.GetPort()) + "/dir/file\r\n\r\n",
                   Ending::kClose});
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nnew", Ending::kClose});
  http.SetTarget("127.0.0.1", server.GetPort(), "old", NETHTTP_END_MARKER);
  http.AddPostField("k", "v");
  ASSERT_TRUE(http.SendRequest());
  // Opened after SendRequest but before any Poll, so the file receives the body of whichever reply
  // finishes the request.
  ASSERT_TRUE(http.OpenOutputFile(name));
  Drive();
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);
  const std::vector<std::string> requests = server.GetRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1],
            "POST /dir/file HTTP/1.0\r\nAccept: */*\r\nHost: localhost\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\nk=v");
  EXPECT_EQ(ReadFile(name), "new");
}

// Location /moved keeps the Host field at 127.0.0.1. Fetch adds an empty reply after the two
// queued here, but only two requests are made.
TEST_F(NetHTTPTest, ARelativeRedirectStaysOnTheCurrentHost) {
  server.AddReply({"HTTP/1.0 301 Moved\r\nLocation: /moved\r\n\r\n", Ending::kClose});
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", Ending::kClose});
  Fetch("", NETHTTP_END_MARKER);
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);
  EXPECT_EQ(Body(), "ok");
  const std::vector<std::string> requests = server.GetRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], "GET /moved HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n");
}

// The server records the first request plus one for each followed redirect, kMaxRedirects in all,
// before the client fails instead of asking again.
TEST_F(NetHTTPTest, ARedirectLoopEndsAfterFiveRedirects) {
  Fetch("HTTP/1.0 302 Found\r\nLocation: /file\r\n\r\n", NETHTTP_END_MARKER);
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_TOO_MANY_REDIRECTS);
  EXPECT_EQ(server.GetRequests().size(), 1u + NetHTTP::kMaxRedirects);
}

// A Location whose port is not a number fails with no connection, and no second request reaches
// the server.
TEST_F(NetHTTPTest, ARedirectToABadAddressFails) {
  Fetch("HTTP/1.0 302 Found\r\nLocation: http://host:bad/\r\n\r\n", NETHTTP_END_MARKER);
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NO_CONNECTION);
  EXPECT_EQ(server.GetRequests().size(), 1u);
}

// Each end mode writes exactly the body to the file, leaving out the bytes past Content-Length
// ("extra") and the marker. While a file is written, GetReplyData is null and GetReceivedBytes
// counts the bytes in the file.
TEST_F(NetHTTPTest, OutputFilesGetTheWholeBodyInEveryEndMode) {
  struct Case {
    const char* name;
    std::string reply;
    int32_t endMode;
    Ending ending;
  };
  const std::string body(100000, 'b');
  const Case cases[] = {
      {"length", "HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + body + "extra", NETHTTP_END_MARKER,
       Ending::kHold},
      {"marker", "HTTP/1.0 200 OK\r\n\r\n" + body + kMarker, NETHTTP_END_MARKER, Ending::kHold},
      {"close", "HTTP/1.0 200 OK\r\n\r\n" + body, NETHTTP_END_BLANK_LINE, Ending::kClose},
  };
  const std::string name = ScratchFile("download.bin");
  for (const Case& c : cases) {
    LoopbackServer caseServer;
    ASSERT_TRUE(SendToCaseServer(caseServer, {c.reply, c.ending}, c.endMode)) << c.name;
    ASSERT_TRUE(http.OpenOutputFile(name));
    Drive(caseServer);
    ASSERT_EQ(http.GetState(), NETHTTP_FINISHED) << c.name;
    EXPECT_EQ(http.GetReceivedBytes(), 100000) << c.name;
    EXPECT_EQ(http.GetReplyData(), nullptr) << c.name;
    EXPECT_EQ(ReadFile(name), body) << c.name;
  }
  // A finished download is kept by the next request.
  http.ResetRequest(true);
  EXPECT_TRUE(FileExists(name));
}

// The name is opened as given, relative to the working directory, not under the save folder. A
// download cut short stays on disk after the failure until ResetRequest(true) deletes it, and the
// namesake is left untouched.
TEST_F(NetHTTPTest, AnUnfinishedDownloadIsRemovedUnderTheNameItWasOpenedWith) {
  const std::string name = "unfinished.bin";
  // A file of the same name in the save folder is somebody else's.
  const std::string namesake = GetSaveFolderPath() + name;
  std::ofstream(namesake) << "keep";
  // An empty reply followed by a close fails this first request with no connection; the download
  // then reuses the client without a reset.
  Fetch("", NETHTTP_END_MARKER);
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf", Ending::kClose});
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  ASSERT_TRUE(http.OpenOutputFile(name));
  Drive();
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_TIMED_OUT);
  EXPECT_TRUE(FileExists(name));
  http.ResetRequest(true);
  EXPECT_FALSE(FileExists(name));
  EXPECT_EQ(ReadFile(namesake), "keep");
}

// After a file download, a reset and a second request kept in memory that goes through a redirect
// leave the earlier file's contents as they were.
TEST_F(NetHTTPTest, ALaterRequestInMemoryLeavesTheLastOutputFileAloneOnRedirect) {
  const std::string name = ScratchFile("kept.bin");
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nkeep", Ending::kClose});
  server.AddReply({"HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n", Ending::kClose});
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nmem", Ending::kClose});
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  ASSERT_TRUE(http.OpenOutputFile(name));
  Drive();
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);

  http.ResetRequest(true);
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  Drive();
  ASSERT_EQ(http.GetState(), NETHTTP_FINISHED);
  EXPECT_EQ(Body(), "mem");
  EXPECT_EQ(ReadFile(name), "keep");
}

// A path in a folder that does not exist makes OpenOutputFile return false and fails the request
// at once with NETHTTP_ERROR_FILE, before any poll.
TEST_F(NetHTTPTest, AnOutputFileThatDoesNotOpenFailsTheRequest) {
  server.AddReply({"", Ending::kHold});
  http.SetTarget("127.0.0.1", server.GetPort(), "", NETHTTP_END_MARKER);
  ASSERT_TRUE(http.SendRequest());
  EXPECT_FALSE(http.OpenOutputFile("no-such-folder/file.bin"));
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_FILE);
}

// Content-Length 99999999999 clamps to 2147483647, which is beyond what memory may keep, so the
// request fails though only two body bytes arrive.
TEST_F(NetHTTPTest, ABodyTooLargeForMemoryFails) {
  Fetch("HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nxx", NETHTTP_END_MARKER, Ending::kHold);
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_REPLY_TOO_LARGE);
  EXPECT_EQ(http.GetContentLength(), 2147483647);
}

// A CR LF in the path would start a new header line; SendRequest refuses it before connecting, and
// the server records no request.
TEST_F(NetHTTPTest, TargetsWithControlBytesAreRefusedBeforeConnecting) {
  http.SetTarget("127.0.0.1", server.GetPort(), "a\r\nX-Injected: 1", NETHTTP_END_MARKER);
  EXPECT_FALSE(http.SendRequest());
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NO_CONNECTION);
  server.WaitUntilQuiet();
  EXPECT_TRUE(server.GetRequests().empty());
}

// Names under .invalid never resolve, so SendRequest returns false and the error is set without
// any poll.
TEST_F(NetHTTPTest, NoConnectionFailsAtOnce) {
  http.SetTarget("no-such-host.invalid", 80, "", NETHTTP_END_MARKER);
  EXPECT_FALSE(http.SendRequest());
  EXPECT_EQ(http.GetState(), NETHTTP_FAILED);
  EXPECT_EQ(http.GetError(), NETHTTP_ERROR_NO_CONNECTION);
}

// Codes 1 to 4, the redirect error and the size error each have a fixed text. The other codes
// tried, 0, 7, 8 and -1, all give the general network text.
TEST(NetHTTPErrorText, TextsByCode) {
  EXPECT_EQ(NetHTTPErrorText(1), "`4Can't find website.  Bad url or no internet?");
  EXPECT_EQ(NetHTTPErrorText(2), "`4Connection timed out. Try Later?");
  EXPECT_EQ(NetHTTPErrorText(3), "`4Error writing file.  Out of space?");
  EXPECT_EQ(NetHTTPErrorText(4), "`4Server gave a 404: File not found. Bad url?");
  EXPECT_EQ(NetHTTPErrorText(NETHTTP_ERROR_TOO_MANY_REDIRECTS),
            "`4Server redirected too many times. Bad url?");
  EXPECT_EQ(NetHTTPErrorText(NETHTTP_ERROR_REPLY_TOO_LARGE), "`4Server's reply was too large to keep.");
  for (const int32_t other : {0, 7, 8, -1}) {
    EXPECT_EQ(NetHTTPErrorText(other), "`4Unable to connect to the network.``");
  }
}
