#pragma once

#include <functional>

// What one call cost: the calling thread's processor time (user and system, which no other
// program on a busy machine adds to) and the time that passed on the wall clock.
struct CallCost {
  double processorMs = 0;
  double wallMs = 0;

  // The call's cost as neither a busy machine (which stretches the wall time) nor a jump of the
  // processor clock (seen on virtual machines) inflates it: the smaller of the two.
  double LeastMs() const { return processorMs < wallMs ? processorMs : wallMs; }
};

CallCost MeasureCall(const std::function<void()>& call);

// The step in which the thread's processor time is counted: a measured cost can be this much
// above the real one. Nearly 0 on the host; the scheduler's tick on Windows (and under wine).
double ProcessorClockStepMs();
