#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "support/TestApp.h"
#include "support/TestClock.h"

namespace {

int64_t g_staticCalls = 0;

void CountStaticCall(VariantList*) { ++g_staticCalls; }

// Queues range(0) messages with delays spread over 0..999 ms, a quarter each of: set an entity
// variable, call an entity function, call a component function, call a plain function; half timed
// by the system tick, half by the game tick. Then runs frames until all are delivered. 100,000 and
// 10,000 beside the 1,000,000 show how the cost per message grows with the queue.
void BM_MessageManagerQueueAndDeliver(benchmark::State& state) {
  TestClock::Install();
  g_staticCalls = 0;
  TestApp& app = InitTestApp();
  MessageManager& messages = *GetMessageManager();
  Entity* entity = app.GetEntityRoot()->AddEntity(new Entity("target"));
  EntityComponent* component = entity->AddComponent(new EntityComponent("counter"));
  int64_t entityCalls = 0;
  int64_t componentCalls = 0;
  entity->GetFunction("OnTick")->connect([&](VariantList*) { ++entityCalls; });
  component->GetFunction("OnTick")->connect([&](VariantList*) { ++componentCalls; });
  const VariantList arguments = MakeVariantList2(Variant(1.0f), Variant(uint32_t{7}));
  const Variant value(Vec2(3, 4));
  const int64_t count = state.range(0);

  for (auto _ : state) {
    uint32_t seed = 12345;
    for (int64_t i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t delay = (seed >> 8) % 1000;
      const int32_t timing = (seed >> 20) & 1 ? TIMER_GAME : TIMER_SYSTEM;
      switch (i % 4) {
        case 0: messages.QueueSetEntityVariable(entity, delay, "pos2d", value, timing); break;
        case 1: messages.QueueCallEntityFunction(entity, delay, "OnTick", &arguments, timing); break;
        case 2: messages.QueueCallComponentFunction(component, delay, "OnTick", &arguments, timing); break;
        default: messages.QueueCallStaticFunction(&CountStaticCall, delay, &arguments, timing); break;
      }
    }
    // Frames of 100 ms, the most one frame advances the clocks.
    for (int frame = 0; frame < 11; ++frame) {
      app.Step(100);
    }
  }
  const int64_t delivered = count / 4 * state.iterations();
  if (entityCalls != delivered || componentCalls != delivered || g_staticCalls != delivered) {
    state.SkipWithError("not every message was delivered");
  }
  state.SetItemsProcessed(count * state.iterations());
  state.counters["ns_per_message"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ShutdownTestApp();
}
// Measured once warm: fresh memory is slow to touch the first time on some machines (virtual ones
// above all), which would hide the queue's own cost behind the first iteration's page faults.
BENCHMARK(BM_MessageManagerQueueAndDeliver)
    ->Arg(1000000)
    ->Arg(100000)
    ->Arg(10000)
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
