#include "support/UnansweringListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/SocketShim.h"

namespace {

// The most connections a queue of backlog 0 is filled with, and how long each may take.
constexpr int kMaxQueued = 8;
constexpr auto kConnectWait = std::chrono::milliseconds(500);

// Connects a new socket to the address: its handle once connected, or kNoSocket when the connect
// did not complete in time.
int32_t ConnectWithin(const SocketAddress& address) {
  const int32_t handle = OpenSocket(address);
  if (handle == kNoSocket || !SetSocketNonBlocking(handle)) {
    return handle;
  }
  ConnectProgress progress = StartConnect(handle, address);
  const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  int32_t error = 0;
  while (progress == ConnectProgress::kInProgress && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    progress = CheckConnect(handle, error);
  }
  if (progress != ConnectProgress::kConnected) {
    CloseSocket(handle);
    return kNoSocket;
  }
  return handle;
}

}  // namespace

UnansweringListener::UnansweringListener() {
  std::vector<SocketAddress> addresses;
  if (!ResolveTcpAddresses("127.0.0.1", 0, addresses) || addresses.empty()) {
    ADD_FAILURE() << "no loopback address";
    return;
  }
  m_listening = OpenSocket(addresses.front());
  if (m_listening == kNoSocket || !BindSocket(m_listening, addresses.front()) ||
      !ListenOnSocket(m_listening, 0)) {
    ADD_FAILURE() << "cannot listen on the loopback address";
    return;
  }
  m_port = LocalPort(m_listening);
  std::vector<SocketAddress> self;
  ResolveTcpAddresses("127.0.0.1", m_port, self);
  // Connections that complete wait in the queue until it is full; the first that does not
  // complete shows that the system now drops connection requests.
  for (int queued = 0; queued < kMaxQueued; ++queued) {
    const int32_t connection = ConnectWithin(self.front());
    if (connection == kNoSocket) {
      return;
    }
    m_queued.push_back(connection);
  }
  ADD_FAILURE() << "the listener's queue did not fill";
}

UnansweringListener::~UnansweringListener() {
  for (const int32_t connection : m_queued) {
    CloseSocket(connection);
  }
  if (m_listening != kNoSocket) {
    CloseSocket(m_listening);
  }
}
