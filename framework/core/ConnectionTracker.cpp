#include "core/ConnectionTracker.h"

#include <algorithm>

Connection ConnectionTracker::Track(const Connection& connection) {
  // Connections that ended meanwhile are dropped whenever the list would grow, so an object that
  // reconnects often does not pile them up.
  if (m_connections.size() == m_connections.capacity()) {
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [](const ScopedConnection& tracked) { return !tracked.connected(); }),
                        m_connections.end());
  }
  m_connections.emplace_back(connection);
  return connection;
}

void ConnectionTracker::DisconnectAll() {
  // Swapped out first: ending a connection may run code that tracks new ones.
  std::vector<ScopedConnection> ending;
  ending.swap(m_connections);
}
