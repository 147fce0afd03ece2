/*
 * Implements the socket calls on BSD sockets, where handles are plain file descriptors and error
 * codes come from errno. A non-blocking connect is started by StartConnect and then checked with
 * CheckConnect until it settles. Waits use poll, and sends use MSG_NOSIGNAL.
 */
#include "platform/SocketShim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

int ToNativeSocket(int32_t handle) { return handle; }

// Every negative descriptor maps to kNoSocket, and valid descriptors pass through unchanged.
int32_t FromNativeSocket(int socket) { return socket < 0 ? kNoSocket : socket; }

// Waits for the events on the socket: the events that came, or 0 on time-out (-1 on error).
int WaitForEvents(int32_t handle, short events, int32_t timeoutMs) {
  pollfd entry = {handle, events, 0};
  int ready = 0;
  // A signal that interrupts poll restarts it with the full timeout, so the total wait can exceed
  // timeoutMs.
  do {
    ready = poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  // Returning revents rather than the ready count lets CheckConnect tell POLLOUT apart from
  // POLLERR or POLLHUP arriving alone.
  return ready > 0 ? entry.revents : ready;
}

}  // namespace

#include "platform/SocketShimShared.inl"

bool StartSockets() { return true; }

void StopSockets() {}

void CloseSocket(int32_t handle) { close(handle); }

bool SetSocketNonBlocking(int32_t handle) {
  const int flags = fcntl(handle, F_GETFL, 0);
  return flags >= 0 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}

int32_t LastSocketError() { return errno; }

ConnectProgress StartConnect(int32_t handle, const SocketAddress& address) {
  if (connect(handle, reinterpret_cast<const sockaddr*>(address.bytes),
              static_cast<socklen_t>(address.length)) == 0) {
    return ConnectProgress::kConnected;
  }
  // On a non-blocking socket EINPROGRESS means the connect continues in the background, and
  // CheckConnect reports how it ends.
  return errno == EINPROGRESS ? ConnectProgress::kInProgress : ConnectProgress::kFailed;
}

ConnectProgress CheckConnect(int32_t handle, int32_t& error) {
  // A zero timeout only samples the state; no event yet means the connect is still in progress.
  const int events = WaitForEvents(handle, POLLOUT, 0);
  if (events == 0) {
    return ConnectProgress::kInProgress;
  }
  int pending = 0;
  socklen_t length = sizeof pending;
  // Once the socket signals, SO_ERROR holds the connect's outcome, and reading it also clears it.
  if (events < 0 || getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) {
    error = errno;
    return ConnectProgress::kFailed;
  }
  // poll can report POLLHUP or POLLERR without POLLOUT while SO_ERROR reads 0; that still counts
  // as a failed connect, reported as ECONNREFUSED.
  if (pending == 0 && (events & POLLOUT) == 0) {
    pending = ECONNREFUSED;  // a hang-up without a reason
  }
  error = pending;
  return pending == 0 ? ConnectProgress::kConnected : ConnectProgress::kFailed;
}

int32_t ConnectTimedOutError() { return ETIMEDOUT; }

int32_t ReceiveBytes(int32_t handle, void* buffer, int32_t size) {
  const ssize_t count = recv(handle, buffer, static_cast<size_t>(size), 0);
  // recv gives 0 for an orderly close and a negative count both for no waiting data and for
  // errors; both of the latter become -1.
  return count < 0 ? -1 : static_cast<int32_t>(count);
}

int32_t SendBytes(int32_t handle, const void* data, int32_t size) {
  // MSG_NOSIGNAL: a peer that went away gives an error here instead of SIGPIPE.
  const ssize_t count = send(handle, data, static_cast<size_t>(size), MSG_NOSIGNAL);
  return count < 0 ? -1 : static_cast<int32_t>(count);
}

bool WaitUntilReadable(int32_t handle, int32_t timeoutMs) {
  return WaitForEvents(handle, POLLIN, timeoutMs) > 0;
}

bool WaitUntilWritable(int32_t handle, int32_t timeoutMs) {
  return WaitForEvents(handle, POLLOUT, timeoutMs) > 0;
}
