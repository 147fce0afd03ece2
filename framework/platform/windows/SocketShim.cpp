/*
 * Winsock back end for the portable socket calls: handles travel as int32_t and are widened back
 * to SOCKET on each call, with INVALID_SOCKET mapped to kNoSocket. Connects are non-blocking:
 * StartConnect begins one and CheckConnect polls it with a zero-timeout select until it reports
 * connected or failed. StartSockets has to succeed before the other calls, and StopSockets pairs
 * with it.
 */
#include "platform/SocketShim.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

// Going through uint32_t keeps the 32 bits unchanged, so a handle round-trips through int32_t
// without sign extension.
SOCKET ToNativeSocket(int32_t handle) { return static_cast<SOCKET>(static_cast<uint32_t>(handle)); }

int32_t FromNativeSocket(SOCKET socket) {
  return socket == INVALID_SOCKET ? kNoSocket : static_cast<int32_t>(static_cast<uint32_t>(socket));
}

timeval MillisecondsToTimeval(int32_t milliseconds) {
  timeval limit = {};
  limit.tv_sec = milliseconds / 1000;
  // For example 2500 ms gives 2 s and 500000 µs.
  limit.tv_usec = (milliseconds % 1000) * 1000;
  return limit;
}

// Waits until the socket is in the set that select fills in that place: readable, writable, or
// failed (a failed connect or send shows in the last).
bool WaitForSelect(int32_t handle, int32_t timeoutMs, bool writable) {
  const SOCKET socket = ToNativeSocket(handle);
  fd_set chosen;
  FD_ZERO(&chosen);
  FD_SET(socket, &chosen);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(socket, &failed);
  timeval limit = MillisecondsToTimeval(timeoutMs);
  // Winsock ignores the first argument; a zero timeout makes this a poll, and a timeout or an
  // error both give false.
  return select(0, writable ? nullptr : &chosen, writable ? &chosen : nullptr, writable ? &failed : nullptr,
                &limit) > 0;
}

}  // namespace

#include "platform/SocketShimShared.inl"

bool StartSockets() {
  WSADATA data = {};
  // Asks for Winsock version 2.2.
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void StopSockets() { WSACleanup(); }

void CloseSocket(int32_t handle) { closesocket(ToNativeSocket(handle)); }

bool SetSocketNonBlocking(int32_t handle) {
  u_long on = 1;
  return ioctlsocket(ToNativeSocket(handle), FIONBIO, &on) == 0;
}

int32_t LastSocketError() { return WSAGetLastError(); }

ConnectProgress StartConnect(int32_t handle, const SocketAddress& address) {
  if (connect(ToNativeSocket(handle), reinterpret_cast<const sockaddr*>(address.bytes), address.length) ==
      0) {
    return ConnectProgress::kConnected;
  }
  // WSAEWOULDBLOCK is the normal answer when a non-blocking socket has begun its connect.
  return WSAGetLastError() == WSAEWOULDBLOCK ? ConnectProgress::kInProgress : ConnectProgress::kFailed;
}

ConnectProgress CheckConnect(int32_t handle, int32_t& error) {
  // Winsock reports a failed connect among the exceptions, not as writable.
  const SOCKET socket = ToNativeSocket(handle);
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(socket, &writable);
  FD_SET(socket, &failed);
  timeval now = {};
  // The zero timeout never waits, so each call only looks at the present state.
  const int ready = select(0, nullptr, &writable, &failed, &now);
  if (ready == 0) {
    return ConnectProgress::kInProgress;
  }
  int pending = 0;
  int length = sizeof pending;
  if (ready == SOCKET_ERROR ||
      getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length) != 0) {
    error = WSAGetLastError();
    return ConnectProgress::kFailed;
  }
  // A socket in the failed set with no pending error is still reported as refused, so the caller
  // always gets a non-zero code on failure.
  if (pending == 0 && FD_ISSET(socket, &failed)) {
    pending = WSAECONNREFUSED;
  }
  error = pending;
  return pending == 0 ? ConnectProgress::kConnected : ConnectProgress::kFailed;
}

int32_t ConnectTimedOutError() { return WSAETIMEDOUT; }

int32_t ReceiveBytes(int32_t handle, void* buffer, int32_t size) {
  const int count = recv(ToNativeSocket(handle), static_cast<char*>(buffer), size, 0);
  // 0 stays distinct from -1: it means the peer closed the connection in order.
  return count == SOCKET_ERROR ? -1 : count;
}

int32_t SendBytes(int32_t handle, const void* data, int32_t size) {
  const int count = send(ToNativeSocket(handle), static_cast<const char*>(data), size, 0);
  return count == SOCKET_ERROR ? -1 : count;
}

bool WaitUntilReadable(int32_t handle, int32_t timeoutMs) { return WaitForSelect(handle, timeoutMs, false); }

bool WaitUntilWritable(int32_t handle, int32_t timeoutMs) { return WaitForSelect(handle, timeoutMs, true); }
