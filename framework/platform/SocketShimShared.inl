// The shim calls that read the same over Winsock and BSD sockets. Each platform's SocketShim.cpp
// includes this after its system headers and after defining, in an unnamed namespace,
// ToNativeSocket(int32_t) and FromNativeSocket(native handle).

#include <cstring>

bool ResolveTcpAddresses(const std::string& host, int32_t port, std::vector<SocketAddress>& out) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    return false;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress address;
    if (entry->ai_addrlen > sizeof address.bytes) {
      continue;
    }
    address.family = entry->ai_family;
    address.socketType = entry->ai_socktype;
    address.protocol = entry->ai_protocol;
    address.length = static_cast<int32_t>(entry->ai_addrlen);
    std::memcpy(address.bytes, entry->ai_addr, entry->ai_addrlen);
    out.push_back(address);
  }
  freeaddrinfo(found);
  return true;
}

SocketAddress AnyLocalIPv4Address(int32_t port) {
  sockaddr_in any = {};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  any.sin_port = htons(static_cast<uint16_t>(port));
  SocketAddress address;
  address.family = AF_INET;
  address.socketType = SOCK_STREAM;
  address.protocol = IPPROTO_TCP;
  address.length = sizeof any;
  std::memcpy(address.bytes, &any, sizeof any);
  return address;
}

int32_t OpenSocket(const SocketAddress& address) {
  return FromNativeSocket(socket(address.family, address.socketType, address.protocol));
}

std::string PeerAddressText(int32_t handle) {
  sockaddr_storage peer = {};
  socklen_t length = sizeof peer;
  if (getpeername(ToNativeSocket(handle), reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    return std::string();
  }
  char text[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&peer), length, text, sizeof text, nullptr, 0,
                  NI_NUMERICHOST) != 0) {
    return std::string();
  }
  return text;
}

bool BindSocket(int32_t handle, const SocketAddress& address) {
  return bind(ToNativeSocket(handle), reinterpret_cast<const sockaddr*>(address.bytes),
              static_cast<socklen_t>(address.length)) == 0;
}

bool ListenOnSocket(int32_t handle, int32_t backlog) { return listen(ToNativeSocket(handle), backlog) == 0; }

int32_t LocalPort(int32_t handle) {
  sockaddr_storage local = {};
  socklen_t length = sizeof local;
  if (getsockname(ToNativeSocket(handle), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return 0;
  }
  if (local.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
  }
  if (local.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port);
  }
  return 0;
}

int32_t AcceptConnection(int32_t listening) {
  return FromNativeSocket(accept(ToNativeSocket(listening), nullptr, nullptr));
}
