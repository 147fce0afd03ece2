#pragma once

#include <utility>
#include <vector>

#include "core/Signal.h"

// Keeps the connections made on an object's behalf and ends them all when the object is
// destroyed, so that no signal calls into a dead object. Entities and components derive from it.
class ConnectionTracker {
public:
  ConnectionTracker() = default;
  ConnectionTracker(const ConnectionTracker&) = delete;
  ConnectionTracker& operator=(const ConnectionTracker&) = delete;
  ~ConnectionTracker() { DisconnectAll(); }

  // Connects the handler behind the signal's other handlers (so handlers of one signal run in
  // the order connected) and tracks the connection.
  template <typename SignalType, typename Handler>
  Connection Connect(SignalType& signal, Handler&& handler) {
    return Track(signal.connect(std::forward<Handler>(handler)));
  }

  // Tracks a connection made elsewhere.
  Connection Track(const Connection& connection);

  // Ends every tracked connection now.
  void DisconnectAll();

private:
  std::vector<ScopedConnection> m_connections;
};
