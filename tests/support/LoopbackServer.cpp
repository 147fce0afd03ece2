/*
 * Serve runs on its own thread and checks the listening socket every 10 ms. For each connection it
 * marks the server busy under m_lock, accepts, serves the connection, clears busy and notifies
 * m_changed, which is what WaitUntilQuiet waits on. The test thread and the server thread share
 * m_replies, m_requests and the flags, always under m_lock. The destructor sets m_stopping, joins
 * the thread and only then closes the held and listening sockets. Because SendAll checks for
 * stopping, a send that has stalled cannot hold up the join.
 */
#include "support/LoopbackServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/SocketShim.h"

namespace {

// How long the server waits for request bytes, and the test for the server.
constexpr int32_t kWaitLimitMs = 5000;

// The Content-Length named in a request header; 0 when none.
size_t RequestBodyLength(const std::string& header) {
  const std::string name = "\r\nContent-Length: ";
  const size_t at = header.find(name);
  // Only a "Content-Length: " that follows a CRLF is found, and the name must match exactly;
  // "\r\nContent-Length: 42\r\n" gives 42.
  return at == std::string::npos ? 0 : std::strtoul(header.c_str() + at + name.size(), nullptr, 10);
}

}  // namespace

LoopbackServer::LoopbackServer(const std::string& address) {
  std::vector<SocketAddress> addresses;
  // Port 0 lets the system choose a free port, which LocalPort reads back below.
  if (ResolveTcpAddresses(address, 0, addresses) && !addresses.empty()) {
    m_listening = OpenSocket(addresses.front());
  }
  // If any step fails, the port stays 0 and no thread is started.
  if (m_listening == kNoSocket || !BindSocket(m_listening, addresses.front()) ||
      !ListenOnSocket(m_listening, 16)) {
    return;
  }
  m_port = LocalPort(m_listening);
  // The thread is started last, once the socket and the port are ready.
  m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The flag is set under the lock because Serve and SendAll read it under the lock.
    m_stopping = true;
  }
  if (m_thread.joinable()) {
    m_thread.join();
  }
  // The held sockets are closed only after the join, because the server thread appends to m_held
  // without taking the lock.
  for (const int32_t connection : m_held) {
    CloseSocket(connection);
  }
  if (m_listening != kNoSocket) {
    CloseSocket(m_listening);
  }
}

void LoopbackServer::AddReply(Reply reply) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_replies.push_back(std::move(reply));
}

void LoopbackServer::WaitUntilQuiet() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
  std::unique_lock<std::mutex> guard(m_lock);
  // The server marks itself busy before it accepts, so a connection is always either waiting
  // to be accepted (the listening socket is readable) or being served.
  while ((m_busy || WaitUntilReadable(m_listening, 0)) && std::chrono::steady_clock::now() < deadline) {
    m_changed.wait_for(guard, std::chrono::milliseconds(5));
  }
}

std::vector<std::string> LoopbackServer::GetRequests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_requests;
}

void LoopbackServer::Serve() {
  for (;;) {
    // The 10 ms limit bounds how long a stop request waits to be seen while the server is idle.
    const bool waiting = WaitUntilReadable(m_listening, 10);
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_stopping) {
        return;
      }
      if (!waiting) {
        continue;
      }
      m_busy = true;
    }
    const int32_t connection = AcceptConnection(m_listening);
    if (connection != kNoSocket) {
      ServeConnection(connection);
    }
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_busy = false;
    }
    m_changed.notify_all();
  }
}

void LoopbackServer::ServeConnection(int32_t connection) {
  bool readsRequest = true;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The reply is chosen by the number of requests recorded so far, so this lookup and the one
    // after the read normally return the same reply.
    readsRequest = !ReplyToNextRequest().ignoresRequest;
  }
  std::string request = readsRequest ? ReadRequest(connection) : std::string();
  Reply reply;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    reply = ReplyToNextRequest();
    m_requests.push_back(std::move(request));
  }
  SendReply(connection, reply);
  if (reply.ending == Ending::kHold) {
    m_held.push_back(connection);
  } else {
    CloseSocket(connection);
  }
}

LoopbackServer::Reply LoopbackServer::ReplyToNextRequest() const {
  // With two replies, the third request (count 2) uses min(2, 1) = 1, which is the last reply;
  // with no replies, an empty reply is sent and the connection is closed.
  return m_replies.empty() ? Reply() : m_replies[std::min(m_requests.size(), m_replies.size() - 1)];
}

std::string LoopbackServer::ReadRequest(int32_t connection) {
  std::string request;
  size_t expected = std::string::npos;
  char chunk[4096];
  // expected stays npos until the header is complete; reading stops once enough bytes have
  // arrived, after 5000 ms without data, or when the peer closes or the read fails.
  while (request.size() < expected && WaitUntilReadable(connection, kWaitLimitMs)) {
    const int32_t received = ReceiveBytes(connection, chunk, sizeof chunk);
    if (received <= 0) {
      break;
    }
    request.append(chunk, static_cast<size_t>(received));
    const size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd != std::string::npos) {
      // Only the header is searched for the length. For example, a header ending at 100 with
      // Content-Length 10 gives expected = 100 + 4 + 10 = 114.
      expected = headerEnd + 4 + RequestBodyLength(request.substr(0, headerEnd + 2));
    }
  }
  return request;
}

void LoopbackServer::SendReply(int32_t connection, const Reply& reply) {
  // Non-blocking, so that a client that takes nothing cannot keep the server from stopping.
  SetSocketNonBlocking(connection);
  if (!SendAll(connection, reinterpret_cast<const uint8_t*>(reply.bytes.data()), reply.bytes.size()) ||
      reply.patternBytes == 0) {
    return;
  }
  if (reply.dripIntervalMs > 0) {
    // With kEndless, the loop only ends when SendAll fails, which happens when the client leaves
    // or the server stops.
    for (size_t offset = 0; offset < reply.patternBytes; ++offset) {
      const uint8_t byte = PatternByte(offset);
      if (!SendAll(connection, &byte, 1)) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(reply.dripIntervalMs));
    }
    return;
  }
  // Whole periods of the pattern, so that every block starts where the last one ended.
  std::vector<uint8_t> pattern(251 * 4096);
  for (size_t i = 0; i < pattern.size(); ++i) {
    pattern[i] = PatternByte(i);
  }
  for (size_t offset = 0; offset < reply.patternBytes; offset += pattern.size()) {
    // The last block is cut to the bytes that remain.
    if (!SendAll(connection, pattern.data(), std::min(pattern.size(), reply.patternBytes - offset))) {
      return;
    }
  }
}

bool LoopbackServer::SendAll(int32_t connection, const uint8_t* data, size_t size) {
  while (size > 0) {
    if (IsStopping()) {
      return false;
    }
    // A timeout is not an error: the loop tries again, checking for a stop every 10 ms.
    if (!WaitUntilWritable(connection, 10)) {
      continue;
    }
    // Writable and still refused: the client is gone.
    const int32_t sent = SendBytes(connection, data, static_cast<int32_t>(std::min<size_t>(size, 1 << 30)));
    if (sent <= 0) {
      return false;
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool LoopbackServer::IsStopping() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stopping;
}
