#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// The running millisecond counter behind the system tick: real time read from
// GetPreciseMilliseconds, but no call advances it by more than 100 ms, so a stall (a breakpoint,
// a window drag, a slow load) never makes time jump. A reading that went backwards counts as 100.
// It starts near 0 at the first call.
uint32_t ClampedSystemTickMs();
// Forgets the previous reading, so that the next call starts the counter at 0 again (the test
// harness does this between tests).
void ResetClampedSystemTickMs();

// The application's two clocks and its frame statistics, all in unsigned milliseconds. The system
// tick follows ClampedSystemTickMs; the game tick advances by the smoothed frame delta (the mean of
// the last eight raw deltas) and stands still while paused.
class GameTimer {
public:
  static constexpr uint32_t kMaxFrameDeltaMs = 100;
  static constexpr size_t kDeltaHistorySize = 8;

  GameTimer() = default;
  GameTimer(const GameTimer&) = delete;
  GameTimer& operator=(const GameTimer&) = delete;
  virtual ~GameTimer() = default;

  // Measures the next frame from now and clears the pause and the frame count; the game tick,
  // the frame delta and the delta history stay.
  void Restart();
  // Advances both clocks by one frame.
  void Update();

  uint32_t GetSystemTickMs() const { return m_systemTick; }
  uint32_t GetGameTickMs() const { return m_gameTick; }
  // The smoothed delta of the last update.
  int32_t GetFrameDeltaMs() const { return m_frameDelta; }
  // The frame delta / 20: 1.0 is a 20 ms frame (50 frames per second).
  float GetDeltaFactor() const { return m_deltaFactor; }
  // Updates counted in the last whole second; 0 until one second after a restart has passed.
  uint32_t GetFramesPerSecond() const { return m_framesPerSecond; }

  // While paused the game tick, and every game-timed message with it, stands still.
  bool IsPaused() const { return m_paused; }
  void SetPaused(bool paused) { m_paused = paused; }

  float SumDeltaHistory() const;
  size_t GetDeltaHistoryCount() const { return m_deltaHistory.size(); }

private:
  uint32_t m_lastTick = 0;
  uint32_t m_systemTick = 0;
  uint32_t m_nextFrameCountTime = 0;
  uint32_t m_gameTick = 0;
  uint32_t m_framesPerSecond = 0;
  uint32_t m_framesThisPeriod = 0;
  bool m_paused = false;
  int32_t m_frameDelta = 0;
  float m_deltaFactor = 1.0f;
  std::deque<float> m_deltaHistory;
};
