#pragma once

// Asks Windows for a 1 ms timer period while it lives, so that Sleep(1) sleeps about a
// millisecond rather than a whole scheduler tick (15.6 ms unless a program asks otherwise): the
// frame-rate limit sleeps through its wait in such steps. The program keeps one for its run.
class FineTimerPeriod {
public:
  FineTimerPeriod();
  FineTimerPeriod(const FineTimerPeriod&) = delete;
  FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;
  ~FineTimerPeriod();

private:
  bool m_granted;
};
