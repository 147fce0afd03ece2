#include "core/ConnectionTracker.h"

#include <algorithm>

boost::signals2::connection ConnectionTracker::Track(const boost::signals2::connection& connection) {
  // Connections that ended meanwhile are dropped whenever the list would grow, so an object that
  // reconnects often does not pile them up.
  if (m_connections.size() == m_connections.capacity()) {
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [](const boost::signals2::scoped_connection& tracked) {
                                         return !tracked.connected();
                                       }),
                        m_connections.end());
  }
  m_connections.emplace_back(connection);
  return connection;
}

void ConnectionTracker::DisconnectAll() {
  // Swapped out first: ending a connection may run code that tracks new ones.
  std::vector<boost::signals2::scoped_connection> ending;
  ending.swap(m_connections);
}
