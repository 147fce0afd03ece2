/*
 * Creates the HTTP client's sockets and deletes them through one process-wide factory, which is
 * never freed.
 */
#include "net/NetSocketFactory.h"

#include "net/NetSocket_Common.h"

NetSocket_Common* NetSocketFactory::CreateNetSocket() { return new NetSocket_Common(); }

void NetSocketFactory::DestroyNetSocket(NetSocket_Common* socket) { delete socket; }

NetSocketFactory* GetNetSocketFactory() {
  static NetSocketFactory* const factory = new NetSocketFactory();
  return factory;
}
