/*
 * Derives both clocks from one clamped millisecond counter kept in a function-local static, which
 * is initialised with the current reading on first use. Each GameTimer::Update reads the counter
 * once, smooths the raw frame delta over the history and advances the game tick by the smoothed
 * value.
 */
#include "runtime/GameTimer.h"

#include "platform/Clock.h"

namespace {

uint32_t ReadMilliseconds() { return static_cast<uint32_t>(GetPreciseMilliseconds()); }

struct ClampedCounter {
  uint32_t previousReading = 0;
  uint32_t counter = 0;
};

ClampedCounter& Counter() {
  static ClampedCounter counter{ReadMilliseconds(), 0};
  return counter;
}

}  // namespace

uint32_t ClampedSystemTickMs() {
  ClampedCounter& state = Counter();
  const uint32_t reading = ReadMilliseconds();
  // Unsigned subtraction: from 1000 to 1350 the step is 350, clamped to 100; a backwards reading
  // wraps to a huge step and is clamped too.
  uint32_t step = reading - state.previousReading;
  if (step > GameTimer::kMaxFrameDeltaMs) {
    step = GameTimer::kMaxFrameDeltaMs;
  }
  state.counter += step;
  state.previousReading = reading;
  return state.counter;
}

void ResetClampedSystemTickMs() { Counter() = ClampedCounter{ReadMilliseconds(), 0}; }

void GameTimer::Restart() {
  m_systemTick = m_lastTick = ClampedSystemTickMs();
  m_framesPerSecond = 0;
  m_framesThisPeriod = 0;
  m_nextFrameCountTime = 0;
  m_paused = false;
  m_deltaFactor = 1.0f;
}

void GameTimer::Update() {
  const uint32_t now = ClampedSystemTickMs();
  m_systemTick = now;

  int32_t raw = static_cast<int32_t>(now - m_lastTick);
  if (raw > static_cast<int32_t>(kMaxFrameDeltaMs)) {
    raw = kMaxFrameDeltaMs;
  }
  m_deltaHistory.push_back(static_cast<float>(raw));
  if (m_deltaHistory.size() > kDeltaHistorySize) {
    m_deltaHistory.pop_front();
  }
  // Truncated toward zero: a history of 16, 17, 17, 17 sums to 67 and gives 16.
  const auto mean = static_cast<int32_t>(SumDeltaHistory() / static_cast<float>(m_deltaHistory.size()));

  m_lastTick = now;
  m_frameDelta = mean;
  // The few milliseconds that smoothing held back are counted in the next frame's raw delta.
  const int32_t heldBack = raw - mean;
  if (heldBack >= 1 && heldBack <= 4) {
    // Example: raw 19 and mean 16 hold back 3 ms, so the next raw delta is measured from 3 ms
    // earlier.
    m_lastTick = now - static_cast<uint32_t>(heldBack);
  }

  if (!m_paused) {
    m_gameTick += static_cast<uint32_t>(mean);
  }
  m_deltaFactor = static_cast<float>(mean) / 20.0f;

  // The first update after Restart passes this test because the deadline is 0, so counting starts
  // then.
  if (m_nextFrameCountTime < now) {
    m_nextFrameCountTime = now + 1000;
    m_framesPerSecond = m_framesThisPeriod;
    m_framesThisPeriod = 0;
  }
  ++m_framesThisPeriod;
}

float GameTimer::SumDeltaHistory() const {
  float sum = 0.0f;
  for (float delta : m_deltaHistory) {
    sum += delta;
  }
  return sum;
}
