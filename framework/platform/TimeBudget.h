#pragma once

// A limit on the real time that work done in steps may take, checked between the steps. It reads
// the operating system's clock, which a test's clock does not replace: it measures the work.
class TimeBudget {
public:
  explicit TimeBudget(double milliseconds);

  // Whether the time is up (also when the clock wrapped since the start).
  bool IsSpent() const;

private:
  double m_startMs;
  double m_limitMs;
};
