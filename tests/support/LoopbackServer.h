#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A scripted TCP server on a loopback address, on a thread of its own, for tests and benchmarks
// of the network client. Each connection it accepts reads one request (the header and as many
// body bytes as its Content-Length names), records its bytes, and plays the next reply; when the
// replies run out, the last one plays again. It also plays hostile peers: bodies without end,
// peers that never read, replies that come a byte at a time. A reply stops when the client goes
// or the server stops.
class LoopbackServer {
public:
  enum class Ending {
    kClose,  // close the connection after the reply
    kHold,   // keep it open and silent until the server stops
  };

  // Reply::patternBytes for a body that never ends.
  static constexpr size_t kEndless = SIZE_MAX;

  struct Reply {
    std::string bytes;
    Ending ending = Ending::kClose;
    // This many more bytes of a repeating pattern follow the reply's bytes (large bodies).
    size_t patternBytes = 0;
    // Reads no byte of the request (which is recorded as empty) and plays the reply at once.
    bool ignoresRequest = false;
    // When not 0, the pattern bytes go out one at a time, this many milliseconds apart.
    int32_t dripIntervalMs = 0;
  };

  // Listens on the address ("127.0.0.1", "::1") at a free port.
  explicit LoopbackServer(const std::string& address = "127.0.0.1");
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int32_t GetPort() const { return m_port; }
  void AddReply(Reply reply);
  // Waits (at most a few seconds) until every connection made so far has been accepted and
  // has played its reply.
  void WaitUntilQuiet();
  // The bytes of each request received so far, in order.
  std::vector<std::string> GetRequests() const;

  // The byte at offset of the pattern that fills Reply::patternBytes (a prime period, so that a
  // lost or repeated block shows).
  static uint8_t PatternByte(size_t offset) { return static_cast<uint8_t>(offset % 251); }

private:
  void Serve();
  void ServeConnection(int32_t connection);
  // The reply that the next request gets (m_lock held).
  Reply ReplyToNextRequest() const;
  std::string ReadRequest(int32_t connection);
  void SendReply(int32_t connection, const Reply& reply);
  // Sends every byte, waiting as long as the client does not take them; false when the client
  // went away or the server stops.
  bool SendAll(int32_t connection, const uint8_t* data, size_t size);
  bool IsStopping() const;

  int32_t m_listening = -1;
  int32_t m_port = 0;
  std::vector<int32_t> m_held;
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<Reply> m_replies;
  std::vector<std::string> m_requests;
  bool m_busy = false;
  bool m_stopping = false;
  std::thread m_thread;
};
