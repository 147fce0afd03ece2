#pragma once

class NetSocket_Common;

// Makes the sockets of the HTTP client. Whoever creates a socket gives it back here.
class NetSocketFactory {
public:
  NetSocket_Common* CreateNetSocket();
  // Deletes the socket (closing it); nothing for null.
  void DestroyNetSocket(NetSocket_Common* socket);
};

// The process-wide factory, made on first use and kept for the life of the process.
NetSocketFactory* GetNetSocketFactory();
