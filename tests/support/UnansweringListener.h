#pragma once

#include <cstdint>
#include <vector>

// A listening socket on 127.0.0.1 that answers no connect: its queue of connections waiting to
// be accepted is full and nobody accepts, so the system drops further connection requests, as
// for a server behind a firewall that swallows them. A connect to it stays in progress until the
// client gives up.
class UnansweringListener {
public:
  UnansweringListener();
  UnansweringListener(const UnansweringListener&) = delete;
  UnansweringListener& operator=(const UnansweringListener&) = delete;
  ~UnansweringListener();

  int32_t GetPort() const { return m_port; }

private:
  int32_t m_listening = -1;
  int32_t m_port = 0;
  std::vector<int32_t> m_queued;  // the client ends of the connections that fill the queue
};
