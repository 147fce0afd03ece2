#pragma once

#include "net/INetSocket.h"

struct SocketAddress;

// INetSocket over the operating system's sockets (see platform/SocketShim.h). A connected
// socket is non-blocking, so Update returns at once when nothing has arrived.
class NetSocket_Common : public INetSocket {
public:
  // The longest a connect attempt to one address may hold the caller.
  static constexpr int32_t kConnectTimeLimitMs = 10000;
  // The most one Update takes from the system, so that a fast peer cannot hold the frame; the
  // rest waits there for the next Update.
  static constexpr size_t kReceiveLimitPerUpdate = size_t{4} << 20;

  NetSocket_Common() = default;
  ~NetSocket_Common() override;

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

private:
  // Reads until a receive comes back short, nothing waits, the buffer is full, or this update
  // has taken its share.
  void ReceivePending();
  // One send of the whole queue; what the system took leaves the queue.
  void SendPending();
  // Connects the new socket to one address within the time limit: 0, or the error code.
  static int32_t ConnectWithinLimit(int32_t handle, const SocketAddress& address);
};
