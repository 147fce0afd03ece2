#include "net/NetSocket_Common.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/SocketShim.h"
#include "platform/TimeBudget.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// Bytes given to or asked of the system per call.
constexpr size_t kTransferPart = 64 * 1024;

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
  if (!ResolveTcpAddresses(host, port, m_addresses)) {
    return false;
  }
  ConnectToNextAddress();
  // What the system knows already (a refusal on this machine) is settled at once.
  SettleConnect();
  return m_socket != kNoSocket;
}

void NetSocket_Common::ConnectToNextAddress() {
  while (m_nextAddress < m_addresses.size()) {
    const SocketAddress& address = m_addresses[m_nextAddress++];
    const int32_t handle = OpenSocket(address);
    if (handle == kNoSocket) {
      continue;
    }
    // Non-blocking from the start, so that neither the connect nor any later receive can hold
    // the frame loop.
    const ConnectProgress progress =
        SetSocketNonBlocking(handle) ? StartConnect(handle, address) : ConnectProgress::kFailed;
    if (progress != ConnectProgress::kFailed) {
      m_socket = handle;
      m_connecting = progress == ConnectProgress::kInProgress;
      m_connectStartMs = GetSystemTickMilliseconds();
      return;
    }
    ReportError("Socket connect error: %d?", LastSocketError());
    CloseSocket(handle);
  }
  ReportError("Failed to connect");
}

bool NetSocket_Common::SettleConnect() {
  while (m_connecting) {
    int32_t error = 0;
    const ConnectProgress progress = CheckConnect(m_socket, error);
    if (progress == ConnectProgress::kInProgress) {
      if (MillisecondsSince(m_connectStartMs) <= kConnectTimeLimitMs) {
        return false;
      }
      error = ConnectTimedOutError();
    }
    m_connecting = false;
    if (progress == ConnectProgress::kConnected) {
      break;
    }
    ReportError("Socket connect error: %d?", error);
    CloseSocket(m_socket);
    m_socket = kNoSocket;
    ConnectToNextAddress();
  }
  return m_socket != kNoSocket;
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
  if (!SettleConnect()) {
    return;
  }
  ReceivePending();
  SendPending();
}

void NetSocket_Common::ReceivePending() {
  if (m_socket == kNoSocket) {
    return;
  }
  // Room for the whole limit at once: growing by steps would copy everything received so far
  // into new memory, in one update.
  if (m_readBuffer.capacity() < kReceiveBufferLimit) {
    m_readBuffer.reserve(kReceiveBufferLimit);
  }
  const size_t limit = std::min(kReceiveBufferLimit, m_readBuffer.size() + kReceiveLimitPerUpdate);
  const TimeBudget budget(kTransferTimePerUpdateMs);
  // Received here and appended, so that the buffer never grows by room that is zero-filled and
  // then trimmed.
  uint8_t chunk[kTransferPart];
  while (m_readBuffer.size() < limit) {
    const size_t wanted = std::min(kTransferPart, limit - m_readBuffer.size());
    const int32_t received = ReceiveBytes(m_socket, chunk, static_cast<int32_t>(wanted));
    if (received == 0) {
      m_closedByPeer = true;
      return;
    }
    if (received < 0) {
      return;
    }
    m_readBuffer.insert(m_readBuffer.end(), chunk, chunk + received);
    m_lastReceiveMs = m_lastActivityMs = GetSystemTickMilliseconds();
    if (static_cast<size_t>(received) < wanted || budget.IsSpent()) {
      return;
    }
  }
}

void NetSocket_Common::SendPending() {
  if (m_socket == kNoSocket || m_connecting) {
    return;
  }
  const TimeBudget budget(kTransferTimePerUpdateMs);
  size_t given = 0;
  while (given < kSendLimitPerUpdate && m_sendOffset < m_sendQueue.size()) {
    const size_t part =
        std::min({kTransferPart, kSendLimitPerUpdate - given, m_sendQueue.size() - m_sendOffset});
    const int32_t sent = SendBytes(m_socket, m_sendQueue.data() + m_sendOffset, static_cast<int32_t>(part));
    if (sent <= 0) {
      break;
    }
    m_lastActivityMs = GetSystemTickMilliseconds();
    m_sendOffset += static_cast<size_t>(sent);
    given += static_cast<size_t>(sent);
    if (static_cast<size_t>(sent) < part || budget.IsSpent()) {
      break;
    }
  }
  // Sent bytes are dropped once they are at least half the queue and the rest is no more than
  // one update sends: each byte is moved at most about once, and no update moves many.
  const size_t rest = m_sendQueue.size() - m_sendOffset;
  if (m_sendOffset > 0 && m_sendOffset * 2 >= m_sendQueue.size() && rest <= kSendLimitPerUpdate) {
    m_sendQueue.erase(m_sendQueue.begin(), m_sendQueue.begin() + static_cast<ptrdiff_t>(m_sendOffset));
    m_sendOffset = 0;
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
  if (SettleConnect()) {
    SendPending();
  }
}

int32_t NetSocket_Common::GetIdleMs() { return MillisecondsSince(m_lastActivityMs); }

int32_t NetSocket_Common::GetMsSinceReceive() { return MillisecondsSince(m_lastReceiveMs); }

void NetSocket_Common::Close() {
  m_closedByPeer = false;
  if (m_socket != kNoSocket) {
    CloseSocket(m_socket);
    m_socket = kNoSocket;
  }
  m_connecting = false;
  m_addresses.clear();
  m_nextAddress = 0;
  Release(m_readBuffer);
  Release(m_sendQueue);
  m_sendOffset = 0;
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
