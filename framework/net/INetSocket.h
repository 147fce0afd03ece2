#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A TCP endpoint driven by its owner's per-frame calls: bytes the owner writes wait in a send
// queue until the operating system takes them, bytes that arrive wait in a receive buffer until
// the owner consumes them. Ticks are the system tick (GetSystemTickMilliseconds).
class INetSocket {
public:
  // The receive buffer stops taking bytes at this size; the rest waits in the operating system
  // (and so holds the peer back) until the owner consumes some. Small enough that moving all of
  // it takes a moment.
  static constexpr size_t kReceiveBufferLimit = size_t{4} << 20;

  INetSocket() = default;
  INetSocket(const INetSocket&) = delete;
  INetSocket& operator=(const INetSocket&) = delete;
  virtual ~INetSocket() = default;

  // Resolves host and connects to it; true when connected (both buffers empty).
  virtual bool Connect(const std::string& host, int32_t port) = 0;
  // Listens for IPv4 connections on every local address; accepted handles go to AdoptSocket.
  virtual bool Listen(int32_t port, int32_t backlog) = 0;
  // Moves what has arrived into the receive buffer, then sends what is queued. Never waits.
  virtual void Update() = 0;
  // Queues the text's bytes and sends at once what the system takes; an empty text does nothing.
  virtual void WriteString(const std::string& text) = 0;
  // Queues count bytes (also without a socket) and sends at once when there is one.
  virtual void WriteBytes(const uint8_t* data, int32_t count) = 0;
  virtual int32_t GetSocketHandle() { return m_socket; }
  // The received bytes; the owner reads them in place and removes what it consumed.
  virtual std::vector<uint8_t>& GetReadBuffer() { return m_readBuffer; }
  // Milliseconds since the last send or receive (or connect).
  virtual int32_t GetIdleMs() = 0;
  // Milliseconds since the last receive (or connect).
  virtual int32_t GetMsSinceReceive() = 0;
  // Closes the socket if there is one and empties both buffers.
  virtual void Close() = 0;
  // Closes, then takes an accepted connection's handle as its own.
  virtual void AdoptSocket(int32_t handle) = 0;
  // Whether the peer closed the connection (set once every byte it sent has been received).
  virtual bool WasClosedByPeer() { return m_closedByPeer; }
  // The peer's numeric address ("192.0.2.7", "::1"); "NOT CONNECTED" without a connection.
  virtual std::string GetPeerAddressText() = 0;

protected:
  int32_t m_socket = -1;
  std::vector<uint8_t> m_readBuffer;
  std::vector<uint8_t> m_sendQueue;
  uint32_t m_lastActivityMs = 0;
  uint32_t m_lastReceiveMs = 0;
  bool m_closedByPeer = false;
};
