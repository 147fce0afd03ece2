// Firing a signal with three handlers: the framework's Signal beside Boost.Signals2, with its
// default mutex and with no lock at all.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/signal_type.hpp>

#include "core/Signal.h"

namespace {

constexpr int kHandlers = 3;

// One body for all three signal types: it needs only connect taking a callable and a call with an
// int64_t.
template <typename SignalType>
void FireWithHandlers(benchmark::State& state) {
  SignalType signal;
  int64_t calls = 0;
  for (int i = 0; i < kHandlers; ++i) {
    // Every handler adds its step to the one shared counter, so a single fire with 1 adds 3.
    signal.connect([&calls](int64_t step) { calls += step; });
  }
  for (auto _ : state) {
    signal(1);
  }
  // With 1000 iterations, calls must be exactly 3000.
  if (calls != kHandlers * static_cast<int64_t>(state.iterations())) {
    state.SkipWithError("a handler was missed");
  }
}

void BM_SignalFire(benchmark::State& state) { FireWithHandlers<Signal<void(int64_t)>>(state); }
BENCHMARK(BM_SignalFire);

void BM_SignalFire_BoostSignals2(benchmark::State& state) {
  FireWithHandlers<boost::signals2::signal<void(int64_t)>>(state);
}
BENCHMARK(BM_SignalFire_BoostSignals2);

void BM_SignalFire_BoostSignals2WithoutLock(benchmark::State& state) {
  using namespace boost::signals2::keywords;
  // dummy_mutex takes the locking out, leaving Boost's own dispatch cost.
  FireWithHandlers<
      boost::signals2::signal_type<void(int64_t), mutex_type<boost::signals2::dummy_mutex>>::type>(state);
}
BENCHMARK(BM_SignalFire_BoostSignals2WithoutLock);

}  // namespace
