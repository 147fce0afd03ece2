#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The operating system's TCP sockets, Winsock on Windows and BSD sockets on the host, behind
// one set of calls. This is the only place where the two differ. Handles are int32 (Winsock's
// handles fit in 32 bits); kNoSocket stands for none. Error codes are the platform's own
// (WSAGetLastError or errno) and serve only for log lines.

constexpr int32_t kNoSocket = -1;

// One address a host name resolved to, with the family, type and protocol to open it with.
struct SocketAddress {
  int32_t family = 0;
  int32_t socketType = 0;
  int32_t protocol = 0;
  int32_t length = 0;
  uint8_t bytes[128] = {};  // the system's socket address record, length bytes of it
};

// Starts the socket library (Winsock 2.2); nothing to do on the host. Pairs with StopSockets.
bool StartSockets();
void StopSockets();

// Resolves host and port to TCP addresses of either family, in the resolver's order; false
// when the name does not resolve.
bool ResolveTcpAddresses(const std::string& host, int32_t port, std::vector<SocketAddress>& out);
// The IPv4 address that stands for every local interface, on the port.
SocketAddress AnyLocalIPv4Address(int32_t port);

// A new socket for the address's family, type and protocol; kNoSocket on failure.
int32_t OpenSocket(const SocketAddress& address);
void CloseSocket(int32_t handle);
bool SetSocketNonBlocking(int32_t handle);
// The error code of the last failed call on this thread.
int32_t LastSocketError();

enum class ConnectProgress { kConnected, kInProgress, kFailed };
// Starts connecting a non-blocking socket; kFailed leaves the reason in LastSocketError.
ConnectProgress StartConnect(int32_t handle, const SocketAddress& address);
// How a connect in progress stands now, without waiting; kFailed sets error to the reason.
ConnectProgress CheckConnect(int32_t handle, int32_t& error);
// The error code that stands for a connect that did not settle in time (for log lines).
int32_t ConnectTimedOutError();

// Receives at most size bytes: the count (> 0); 0 when the peer closed the connection; -1 when
// nothing is waiting on a non-blocking socket or the receive failed.
int32_t ReceiveBytes(int32_t handle, void* buffer, int32_t size);
// Sends at most size bytes: the count accepted, or -1 when none could be (would block, error).
// A peer that went away never raises a signal.
int32_t SendBytes(int32_t handle, const void* data, int32_t size);

// The numeric address of the connected peer ("127.0.0.1", "::1"); empty when there is none.
std::string PeerAddressText(int32_t handle);

// Listening side (servers and tests).
bool BindSocket(int32_t handle, const SocketAddress& address);
bool ListenOnSocket(int32_t handle, int32_t backlog);
// The local port the socket is bound to; 0 when unknown.
int32_t LocalPort(int32_t handle);
// Accepts a waiting connection; kNoSocket when there is none or accepting failed.
int32_t AcceptConnection(int32_t listening);
// Whether the socket becomes readable (data, a connection to accept, or a close) within timeoutMs.
bool WaitUntilReadable(int32_t handle, int32_t timeoutMs);
// Whether the socket can take bytes to send (or has failed, so that a send reports it) within
// timeoutMs.
bool WaitUntilWritable(int32_t handle, int32_t timeoutMs);
