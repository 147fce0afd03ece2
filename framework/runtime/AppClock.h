#pragma once

#include <cstdint>

class GameTimer;

// The application's two clocks as the code below the application object reads them (message
// delivery times, pulsing drawings, HTTP polls). The application installs its GameTimer while it
// is alive.

// The clock that times a message or a reading: 1 the game tick, any other value the system tick.
enum MessageTiming : int32_t {
  TIMER_SYSTEM = 0,
  TIMER_GAME = 1,
};

// Installs the timer that the functions below read (null: none).
void SetAppGameTimer(const GameTimer* timer);

// The game tick for TIMER_GAME, else the system tick; 0 while no timer is installed.
uint32_t AppTickMs(int32_t timing);
// 1 while the game tick runs, else 0 (also while no timer is installed); callers pass it as the
// timing of messages that follow the game.
uint32_t AppGameTickRunning();
