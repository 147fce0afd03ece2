/*
 * Tests NetSocket_Common against real loopback peers: a name that does not resolve, a refused
 * port, a connect left unanswered, a large send, receiving until the peer closes, a cap on how
 * much is read per update and in all, IPv6, listening and adopting, idle timers, and the factory.
 * Each test calls Connect, queues bytes with WriteString or WriteBytes, then calls Update, where
 * connect completion, receiving and the connect time limit are handled. Timeouts and idle times
 * are driven by stepping TestClock, while waits for real peers use steady_clock deadlines.
 * LogCapture collects the log lines a test expects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net/NetSocketFactory.h"
#include "net/NetSocket_Common.h"
#include "platform/SocketShim.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TestClock.h"
#include "support/UnansweringListener.h"

namespace {

// The blank line ends the header, so the server records exactly these bytes as one request.
const std::string kRequest = "GET / HTTP/1.0\r\n\r\n";

// Copies each byte into a char so that received data can be compared with string literals.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A port on which nothing listens: bound, so that nobody else takes it, but not listening.
class ClosedPort {
public:
  // Port 0 lets the system choose a free port at bind time. Because the socket never listens, a
  // connect to that port is refused.
  ClosedPort() {
    std::vector<SocketAddress> addresses;
    ResolveTcpAddresses("127.0.0.1", 0, addresses);
    m_handle = OpenSocket(addresses.front());
    BindSocket(m_handle, addresses.front());
  }
  ~ClosedPort() { CloseSocket(m_handle); }
  // Reads back the port the system chose at bind.
  int32_t Port() const { return LocalPort(m_handle); }

private:
  int32_t m_handle = kNoSocket;
};

// Updates the socket until its connect settled, for at most a few seconds of real time: the
// system may learn of a refusal only after the connect call returned.
void SettleConnect(NetSocket_Common& socket) {
  // Measured on steady_clock, so moving the test clock neither ends nor stretches this wait. The 1
  // ms sleep keeps the loop from spinning.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (socket.IsConnecting() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    socket.Update();
  }
}

}  // namespace

TEST(NetSocket_Common, AHostThatDoesNotResolveFailsWithoutALogLine) {
  LogCapture log;
  NetSocket_Common socket;
  // A name under .invalid never resolves, so Connect must fail at once, log nothing and leave no
  // handle.
  EXPECT_FALSE(socket.Connect("no-such-host.invalid", 80));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(socket.GetSocketHandle(), kNoSocket);
}

TEST(NetSocket_Common, ARefusedConnectionIsLoggedAndFails) {
  ClosedPort closed;
  LogCapture log;
  NetSocket_Common socket;
  // The refusal may be known at once (false) or come in a later update.
  const bool connecting = socket.Connect("127.0.0.1", closed.Port());
  // Connect's result matches IsConnecting: true means the refusal is still pending, false means it
  // was already known.
  EXPECT_EQ(connecting, socket.IsConnecting());
  SettleConnect(socket);
  EXPECT_FALSE(socket.IsConnecting());
  // Two lines are expected: the system's error, then the summary.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].rfind("ERROR: Socket connect error: ", 0), 0u) << log.Lines()[0];
  EXPECT_EQ(log.Lines()[1], "ERROR: Failed to connect");
  EXPECT_EQ(socket.GetSocketHandle(), kNoSocket);
  // After a failed connect, the peer text returns to its placeholder.
  EXPECT_EQ(socket.GetPeerAddressText(), "NOT CONNECTED");
}

TEST(NetSocket_Common, AnUnansweredConnectIsGivenUpAfterTheLimit) {
  UnansweringListener listener;
  LogCapture log;
  NetSocket_Common socket;
  // A connect in progress counts as made; the request waits in the queue meanwhile.
  ASSERT_TRUE(socket.Connect("127.0.0.1", listener.GetPort()));
  EXPECT_TRUE(socket.IsConnecting());
  socket.WriteString(kRequest);
  // The limit is inclusive. After exactly kConnectTimeLimitMs the socket is still waiting, and one
  // more millisecond makes the next Update give up.
  TestClock::Advance(NetSocket_Common::kConnectTimeLimitMs);
  socket.Update();
  EXPECT_TRUE(socket.IsConnecting());
  EXPECT_TRUE(log.Lines().empty());

  TestClock::Advance(1);
  socket.Update();
  EXPECT_FALSE(socket.IsConnecting());
  EXPECT_EQ(socket.GetSocketHandle(), kNoSocket);
  // A timeout is logged with the platform's timed-out error code followed by "?".
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "ERROR: Socket connect error: " + std::to_string(ConnectTimedOutError()) + "?",
                             "ERROR: Failed to connect"}));
}

TEST(NetSocket_Common, ALargeQueueGoesOutWholeAndInOrderInManyParts) {
  // Far more than the system takes in one send, so the queue is sent in many parts.
  const size_t bodySize = size_t{16} << 20;
  std::string body(bodySize, '\0');
  for (size_t i = 0; i < bodySize; ++i) {
    // Each offset gets its own pattern byte, so a lost, repeated or reordered part changes the
    // body the server records.
    body[i] = static_cast<char>(LoopbackServer::PatternByte(i));
  }
  const std::string request = "PUT / HTTP/1.0\r\nContent-Length: " + std::to_string(bodySize) + "\r\n\r\n";
  LoopbackServer server;
  server.AddReply({"done", LoopbackServer::Ending::kClose});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  socket.WriteString(request);
  socket.WriteString(body);
  // Each pass waits up to 1 ms for the reply, then updates, which also sends more of the queue.
  // The 60 s real-time deadline bounds the loop if the transfer stalls.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (socket.GetReadBuffer().empty() && !socket.WasClosedByPeer() &&
         std::chrono::steady_clock::now() < deadline) {
    WaitUntilReadable(socket.GetSocketHandle(), 1);
    socket.Update();
  }
  EXPECT_EQ(Text(socket.GetReadBuffer()), "done");
  const std::vector<std::string> received = server.GetRequests();
  ASSERT_EQ(received.size(), 1u);
  // Checking the size first gives a readable failure. The whole-body check uses == so that a
  // mismatch does not print 16 MiB.
  EXPECT_EQ(received[0].size(), request.size() + bodySize);
  EXPECT_TRUE(received[0] == request + body) << "the body arrived changed";
}

TEST(NetSocket_Common, ReceivesUntilThePeerClosesWithoutEverWaiting) {
  LoopbackServer server;
  server.AddReply({std::string(2500, 'r'), LoopbackServer::Ending::kClose});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  EXPECT_EQ(socket.GetPeerAddressText(), "127.0.0.1");
  socket.WriteString(kRequest);
  // Waits until the server has sent its reply and closed, so the data is there when Update runs.
  server.WaitUntilQuiet();

  // The first update takes all 2500 bytes. The peer's close is checked only after a second update.
  socket.Update();
  EXPECT_EQ(Text(socket.GetReadBuffer()), std::string(2500, 'r'));
  socket.Update();
  EXPECT_TRUE(socket.WasClosedByPeer());
  // The handle stays open after the peer closed, until the owner closes it.
  EXPECT_NE(socket.GetSocketHandle(), kNoSocket);
  EXPECT_EQ(server.GetRequests(), std::vector<std::string>{kRequest});

  // Close clears the closed-by-peer flag and the read buffer and releases the handle.
  socket.Close();
  EXPECT_FALSE(socket.WasClosedByPeer());
  EXPECT_TRUE(socket.GetReadBuffer().empty());
  EXPECT_EQ(socket.GetSocketHandle(), kNoSocket);
}

TEST(NetSocket_Common, UpdateReturnsAtOnceFromASilentPeer) {
  LoopbackServer server;
  // kHold: the server sends nothing and keeps the connection open, so every Update must return
  // with no data and no close.
  server.AddReply({"", LoopbackServer::Ending::kHold});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  socket.WriteString(kRequest);
  server.WaitUntilQuiet();
  for (int frame = 0; frame < 3; ++frame) {
    socket.Update();
  }
  EXPECT_TRUE(socket.GetReadBuffer().empty());
  EXPECT_FALSE(socket.WasClosedByPeer());
}

TEST(NetSocket_Common, AFastPeerIsReadInSharesAndHeldBackWhenTheBufferIsFull) {
  const size_t limit = INetSocket::kReceiveBufferLimit;
  // One MiB more than the buffer may hold, so the peer must be held back at least once.
  const size_t total = limit + (size_t{1} << 20);
  LoopbackServer server;
  server.AddReply({"", LoopbackServer::Ending::kClose, total});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  socket.WriteString(kRequest);

  std::vector<uint8_t>& buffer = socket.GetReadBuffer();
  size_t consumed = 0;
  // Checks and drops what the buffer holds.
  const auto consume = [&] {
    size_t same = 0;
    // Counts the leading bytes that match the pattern at the running offset. The first mismatch
    // stops the count, and the expectation reports its offset.
    while (same < buffer.size() && buffer[same] == LoopbackServer::PatternByte(consumed + same)) {
      ++same;
    }
    EXPECT_EQ(same, buffer.size()) << "a wrong byte at offset " << consumed + same;
    consumed += buffer.size();
    buffer.clear();
  };
  // Updates until the condition holds; no update takes more than its share.
  const auto updateUntil = [&](const std::function<bool()>& done) {
    // At most 10000 updates, each after waiting up to 5 s for data, so a stalled socket ends the
    // test. An ASSERT failure inside the lambda leaves only the lambda.
    for (int update = 0; update < 10000 && !done(); ++update) {
      WaitUntilReadable(socket.GetSocketHandle(), 5000);
      const size_t before = buffer.size();
      socket.Update();
      ASSERT_LE(buffer.size() - before, NetSocket_Common::kReceiveLimitPerUpdate);
    }
  };

  updateUntil([&] { return buffer.size() >= limit; });
  // The buffer fills exactly to the limit and never past it.
  ASSERT_EQ(buffer.size(), limit);
  // Full: nothing more is taken, so the peer's close cannot be seen yet.
  socket.Update();
  EXPECT_EQ(buffer.size(), limit);
  EXPECT_FALSE(socket.WasClosedByPeer());
  consume();

  // Once the buffer is emptied, the remaining 1 MiB and then the close can arrive.
  updateUntil([&] { return socket.WasClosedByPeer(); });
  consume();
  EXPECT_TRUE(socket.WasClosedByPeer());
  // Every byte arrived, and consume checked each one against the pattern.
  EXPECT_EQ(consumed, total);
}

TEST(NetSocket_Common, ConnectsToIPv6Peers) {
  LoopbackServer server("::1");
  // A port of 0 means the server could not bind to the IPv6 loopback.
  ASSERT_NE(server.GetPort(), 0) << "no IPv6 loopback";
  server.AddReply({"six", LoopbackServer::Ending::kClose});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("::1", server.GetPort()));
  EXPECT_EQ(socket.GetPeerAddressText(), "::1");
  socket.WriteString(kRequest);
  server.WaitUntilQuiet();
  socket.Update();
  EXPECT_EQ(Text(socket.GetReadBuffer()), "six");
}

TEST(NetSocket_Common, BytesQueuedWithoutASocketAreDroppedByConnect) {
  LoopbackServer server;
  server.AddReply({"", LoopbackServer::Ending::kClose});
  NetSocket_Common socket;
  const uint8_t stale[] = {'s', 't', 'a', 'l', 'e'};
  // Bytes queued with no socket, plus an empty string that adds nothing, must be discarded by
  // Connect: the server sees only kRequest.
  socket.WriteBytes(stale, sizeof stale);
  socket.WriteString("");
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  socket.WriteString(kRequest);
  server.WaitUntilQuiet();
  EXPECT_EQ(server.GetRequests(), std::vector<std::string>{kRequest});
}

TEST(NetSocket_Common, CloseWithoutASocketOnlyEmptiesTheBuffers) {
  NetSocket_Common socket;
  // Fills the read buffer directly to show that Close empties it even when no handle is open.
  socket.GetReadBuffer().assign(3, 'x');
  socket.Close();
  EXPECT_TRUE(socket.GetReadBuffer().empty());
  EXPECT_EQ(socket.GetSocketHandle(), kNoSocket);
  EXPECT_EQ(socket.GetPeerAddressText(), "NOT CONNECTED");
}

TEST(NetSocket_Common, ListensAndAdoptsAnAcceptedConnection) {
  NetSocket_Common listener;
  // Port 0 lets the system choose; the chosen port is read back with LocalPort.
  ASSERT_TRUE(listener.Listen(0, 4));
  const int32_t port = LocalPort(listener.GetSocketHandle());

  NetSocket_Common client;
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  NetSocket_Common accepted;
  // The listener becomes readable once a connection is pending, so AcceptConnection has one to
  // take.
  ASSERT_TRUE(WaitUntilReadable(listener.GetSocketHandle(), 5000));
  accepted.AdoptSocket(AcceptConnection(listener.GetSocketHandle()));
  ASSERT_NE(accepted.GetSocketHandle(), kNoSocket);
  EXPECT_EQ(accepted.GetPeerAddressText(), "127.0.0.1");
  // An adopted socket also reads without blocking.
  accepted.Update();  // returns at once although nothing came
  EXPECT_TRUE(accepted.GetReadBuffer().empty());

  client.WriteString("ping");
  ASSERT_TRUE(WaitUntilReadable(accepted.GetSocketHandle(), 5000));
  accepted.Update();
  EXPECT_EQ(Text(accepted.GetReadBuffer()), "ping");
}

TEST(NetSocket_Common, IdleTimesFollowTheSystemTick) {
  LoopbackServer server;
  server.AddReply({"late", LoopbackServer::Ending::kHold});
  NetSocket_Common socket;
  ASSERT_TRUE(socket.Connect("127.0.0.1", server.GetPort()));
  // Writing resets the idle time but not the receive time. After 400 + 100 ms, idle is 100 and the
  // time since receive, counted from the connect, is 500. Receiving "late" in Update resets both,
  // so 50 ms later each reads 50.
  TestClock::Advance(400);
  socket.WriteString(kRequest);
  TestClock::Advance(100);
  EXPECT_EQ(socket.GetIdleMs(), 100);
  EXPECT_EQ(socket.GetMsSinceReceive(), 500);
  server.WaitUntilQuiet();
  socket.Update();
  TestClock::Advance(50);
  EXPECT_EQ(socket.GetIdleMs(), 50);
  EXPECT_EQ(socket.GetMsSinceReceive(), 50);
}

TEST(NetSocketFactory, MakesAndDestroysSockets) {
  NetSocketFactory* factory = GetNetSocketFactory();
  // Both calls return the same factory.
  EXPECT_EQ(factory, GetNetSocketFactory());
  NetSocket_Common* socket = factory->CreateNetSocket();
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->GetSocketHandle(), kNoSocket);
  factory->DestroyNetSocket(socket);
  // Destroying a null pointer must be accepted.
  factory->DestroyNetSocket(nullptr);
}
