#include "platform/windows/FineTimerPeriod.h"

#include <windows.h>

#include <timeapi.h>

namespace {

constexpr UINT kPeriodMs = 1;

}  // namespace

// Records whether the period was granted, so that the destructor ends only a period that was begun
// and the two calls stay paired.
FineTimerPeriod::FineTimerPeriod() : m_granted(timeBeginPeriod(kPeriodMs) == TIMERR_NOERROR) {}

FineTimerPeriod::~FineTimerPeriod() {
  if (m_granted) {
    timeEndPeriod(kPeriodMs);
  }
}
