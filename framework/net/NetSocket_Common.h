#pragma once

#include "net/INetSocket.h"
#include "platform/SocketShim.h"

// INetSocket over the operating system's sockets (see platform/SocketShim.h). No call waits on
// the network, except that Connect resolves a host name through the system's resolver, which
// may take a while for a name that is not an address. Sockets are non-blocking from the
// connect on: a connect in progress counts as made, and Update (or a write) finishes it later.
class NetSocket_Common : public INetSocket {
public:
  // The longest a connect to one address may stay unanswered before the next one is tried.
  static constexpr int32_t kConnectTimeLimitMs = 10000;
  // The most one Update takes from the system, and gives it, so that neither a fast peer nor a
  // large request can hold the frame; the rest waits for the next Update. Bytes are moved in
  // parts of 64 KiB until the limit, or until the time below has passed: copying into memory
  // that is new to the process costs a page fault per 4 KiB, which some machines (virtual ones
  // under load) take tens of microseconds over.
  static constexpr size_t kReceiveLimitPerUpdate = size_t{1} << 20;
  static constexpr size_t kSendLimitPerUpdate = size_t{1} << 20;
  static constexpr double kTransferTimePerUpdateMs = 1;

  NetSocket_Common() = default;
  ~NetSocket_Common() override;

  // True when connected or connecting. A connect in progress that fails (or stays unanswered
  // past the limit) is logged and the next address is tried; when none connects, "Failed to
  // connect" is reported and the socket closes (no handle), which is how its owner learns it.
  bool Connect(const std::string& host, int32_t port) override;
  bool Listen(int32_t port, int32_t backlog) override;
  void Update() override;
  void WriteString(const std::string& text) override;
  void WriteBytes(const uint8_t* data, int32_t count) override;
  int32_t GetIdleMs() override;
  int32_t GetMsSinceReceive() override;
  void Close() override;
  void AdoptSocket(int32_t handle) override;
  std::string GetPeerAddressText() override;

  // Whether a connect is still in progress.
  bool IsConnecting() const { return m_connecting; }

private:
  // Opens the next address not yet tried and starts connecting it; when none is left, reports
  // that no address connected.
  void ConnectToNextAddress();
  // Whether the socket is connected: settles a connect in progress without waiting, going on
  // with the next address when it failed or took too long.
  bool SettleConnect();
  // Reads until a receive comes back short, nothing waits, the buffer is full, or this update
  // has taken its share.
  void ReceivePending();
  // Sends what is queued and not yet sent, until the system takes less than it is given or this
  // update (or write) has given its share.
  void SendPending();

  std::vector<SocketAddress> m_addresses;  // of the host being connected
  size_t m_nextAddress = 0;
  bool m_connecting = false;
  uint32_t m_connectStartMs = 0;
  // The queue's bytes before this were sent already; they are dropped in bulk, so that sending a
  // large queue in many parts costs linear time, and only when that moves few bytes.
  size_t m_sendOffset = 0;
};
