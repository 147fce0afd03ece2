/*
 * Lets code without access to the application read its GameTimer through one installed pointer;
 * every reading is 0 while none is installed.
 */
#include "runtime/AppClock.h"

#include "runtime/GameTimer.h"

namespace {

const GameTimer* g_timer = nullptr;

}  // namespace

void SetAppGameTimer(const GameTimer* timer) { g_timer = timer; }

uint32_t AppTickMs(int32_t timing) {
  if (g_timer == nullptr) {
    return 0;
  }
  return timing == TIMER_GAME ? g_timer->GetGameTickMs() : g_timer->GetSystemTickMs();
}

uint32_t AppGameTickRunning() { return g_timer != nullptr && !g_timer->IsPaused() ? 1 : 0; }
