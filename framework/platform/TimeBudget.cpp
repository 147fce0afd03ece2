/*
 * Measures the budget on the native precise clock, so an installed MillisecondSource does not
 * affect it.
 */
#include "platform/TimeBudget.h"

#include "platform/NativeClock.h"

TimeBudget::TimeBudget(double milliseconds)
    : m_startMs(ReadNativePreciseMilliseconds()), m_limitMs(milliseconds) {}

bool TimeBudget::IsSpent() const {
  const double elapsed = ReadNativePreciseMilliseconds() - m_startMs;
  // The clock keeps only 32 bits, so a reading below the start means it wrapped, and the budget
  // then counts as spent.
  return elapsed < 0 || elapsed >= m_limitMs;
}
