#include "net/NetSocket_Common.h"

#include <algorithm>

#include "app/ErrorReport.h"
#include "app/LogMessage.h"
#include "platform/Clock.h"
#include "platform/SocketShim.h"

namespace {

// Bytes asked of the system per receive call.
constexpr size_t kReceiveChunk = 64 * 1024;

// Intervals are the unsigned difference of two ticks read as a signed number.
int32_t MillisecondsSince(uint32_t tick) { return static_cast<int32_t>(GetSystemTickMilliseconds() - tick); }

// Drops the bytes and the memory they held.
void Release(std::vector<uint8_t>& bytes) { std::vector<uint8_t>().swap(bytes); }

}  // namespace

NetSocket_Common::~NetSocket_Common() {
  if (m_socket != kNoSocket) {
    CloseSocket(m_socket);
    m_socket = kNoSocket;
  }
}

bool NetSocket_Common::Connect(const std::string& host, int32_t port) {
  Close();
  m_lastActivityMs = m_lastReceiveMs = GetSystemTickMilliseconds();
  std::vector<SocketAddress> addresses;
  if (!ResolveTcpAddresses(host, port, addresses)) {
    return false;
  }
  for (const SocketAddress& address : addresses) {
    const int32_t handle = OpenSocket(address);
    if (handle == kNoSocket) {
      continue;
    }
    const int32_t error = ConnectWithinLimit(handle, address);
    if (error == 0) {
      m_socket = handle;
      return true;
    }
    ReportError("Socket connect error: %d?", error);
    CloseSocket(handle);
  }
  ReportError("Failed to connect");
  return false;
}

int32_t NetSocket_Common::ConnectWithinLimit(int32_t handle, const SocketAddress& address) {
  // Non-blocking from the start, so that neither the connect nor any later receive can hold
  // the frame loop longer than the time limit.
  if (!SetSocketNonBlocking(handle)) {
    return LastSocketError();
  }
  switch (StartConnect(handle, address)) {
    case ConnectStart::kConnected: return 0;
    case ConnectStart::kInProgress: return FinishConnect(handle, kConnectTimeLimitMs);
    case ConnectStart::kFailed: break;
  }
  return LastSocketError();
}

bool NetSocket_Common::Listen(int32_t port, int32_t backlog) {
  Close();
  const SocketAddress address = AnyLocalIPv4Address(port);
  const int32_t handle = OpenSocket(address);
  if (handle == kNoSocket) {
    LogMessage("socket command: INVALID_SOCKET");
    return false;
  }
  if (!BindSocket(handle, address)) {
    CloseSocket(handle);
    LogMessage("bind: INVALID_SOCKET");
    return false;
  }
  if (!SetSocketNonBlocking(handle)) {
    CloseSocket(handle);
    ReportError("ioctlsocket() failed \n");
    return false;
  }
  if (!ListenOnSocket(handle, backlog)) {
    CloseSocket(handle);
    return false;
  }
  m_socket = handle;
  return true;
}

void NetSocket_Common::Update() {
  ReceivePending();
  SendPending();
}

void NetSocket_Common::ReceivePending() {
  if (m_socket == kNoSocket) {
    return;
  }
  const size_t limit = std::min(kReceiveBufferLimit, m_readBuffer.size() + kReceiveLimitPerUpdate);
  while (m_readBuffer.size() < limit) {
    // Receive straight into the buffer's tail, then trim it to what came.
    const size_t chunk = std::min(kReceiveChunk, limit - m_readBuffer.size());
    const size_t start = m_readBuffer.size();
    m_readBuffer.resize(start + chunk);
    const int32_t received = ReceiveBytes(m_socket, m_readBuffer.data() + start, static_cast<int32_t>(chunk));
    m_readBuffer.resize(start + static_cast<size_t>(std::max(received, 0)));
    if (received == 0) {
      m_closedByPeer = true;
      return;
    }
    if (received < 0) {
      return;
    }
    m_lastReceiveMs = m_lastActivityMs = GetSystemTickMilliseconds();
    if (static_cast<size_t>(received) < chunk) {
      return;
    }
  }
}

void NetSocket_Common::SendPending() {
  if (m_socket == kNoSocket || m_sendQueue.empty()) {
    return;
  }
  const int32_t sent = SendBytes(m_socket, m_sendQueue.data(), static_cast<int32_t>(m_sendQueue.size()));
  if (sent > 0) {
    m_sendQueue.erase(m_sendQueue.begin(), m_sendQueue.begin() + sent);
    m_lastActivityMs = GetSystemTickMilliseconds();
  }
}

void NetSocket_Common::WriteString(const std::string& text) {
  if (text.empty()) {
    return;
  }
  WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

void NetSocket_Common::WriteBytes(const uint8_t* data, int32_t count) {
  if (count > 0) {
    m_sendQueue.insert(m_sendQueue.end(), data, data + count);
  }
  SendPending();
}

int32_t NetSocket_Common::GetIdleMs() { return MillisecondsSince(m_lastActivityMs); }

int32_t NetSocket_Common::GetMsSinceReceive() { return MillisecondsSince(m_lastReceiveMs); }

void NetSocket_Common::Close() {
  m_closedByPeer = false;
  if (m_socket != kNoSocket) {
    CloseSocket(m_socket);
    m_socket = kNoSocket;
  }
  Release(m_readBuffer);
  Release(m_sendQueue);
}

void NetSocket_Common::AdoptSocket(int32_t handle) {
  Close();
  m_socket = handle;
  m_lastActivityMs = GetSystemTickMilliseconds();
  // Accepted sockets may start out blocking (they do on the host).
  if (m_socket != kNoSocket) {
    SetSocketNonBlocking(m_socket);
  }
}

std::string NetSocket_Common::GetPeerAddressText() {
  const std::string address = m_socket == kNoSocket ? std::string() : PeerAddressText(m_socket);
  return address.empty() ? "NOT CONNECTED" : address;
}
