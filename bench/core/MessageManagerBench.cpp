#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "support/TestApp.h"
#include "support/TestClock.h"

namespace {

int64_t g_staticCalls = 0;

void CountStaticCall(VariantList*) { ++g_staticCalls; }

// What the messages work on: an entity and a component with a function "OnTick" that counts.
struct Targets {
  explicit Targets(Entity* root) {
    entity = root->AddEntity(new Entity("target"));
    component = entity->AddComponent(new EntityComponent("counter"));
    entity->GetFunction("OnTick")->connect([this](VariantList*) { ++entityCalls; });
    component->GetFunction("OnTick")->connect([this](VariantList*) { ++componentCalls; });
    g_staticCalls = 0;
  }
  bool HeardAll(int64_t perKind) const {
    return entityCalls == perKind && componentCalls == perKind && g_staticCalls == perKind;
  }

  Entity* entity;
  EntityComponent* component;
  int64_t entityCalls = 0;
  int64_t componentCalls = 0;
  const VariantList arguments = MakeVariantList2(Variant(1.0f), Variant(uint32_t{7}));
  const Variant value{Vec2(3, 4)};
};

enum Work { kSetEntityVariable, kCallEntityFunction, kCallComponentFunction, kCallPlainFunction };

// Sends count messages: delays spread over 0..999 ms, half timed by each clock, a quarter of each
// work in turn.
template <typename Send>
void SendMix(int64_t count, const Send& send) {
  uint32_t seed = 12345;
  for (int64_t i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    send(static_cast<Work>(i % 4), (seed >> 8) % 1000, (seed >> 20) & 1 ? TIMER_GAME : TIMER_SYSTEM);
  }
}

void ReportPerMessage(benchmark::State& state, bool heardAll) {
  if (!heardAll) {
    state.SkipWithError("not every message was delivered");
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
  state.counters["ns_per_message"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Queues range(0) messages of the mix, then runs frames until all are delivered. 100,000 and
// 10,000 beside the 1,000,000 show how the cost per message grows with the queue.
void BM_MessageManagerQueueAndDeliver(benchmark::State& state) {
  TestClock::Install();
  TestApp& app = InitTestApp();
  MessageManager& messages = *GetMessageManager();
  Targets targets(app.GetEntityRoot());
  const auto queueAndDeliverAll = [&] {
    SendMix(state.range(0), [&](Work work, uint32_t delay, int32_t timing) {
      switch (work) {
        case kSetEntityVariable:
          messages.QueueSetEntityVariable(targets.entity, delay, "pos2d", targets.value, timing);
          break;
        case kCallEntityFunction:
          messages.QueueCallEntityFunction(targets.entity, delay, "OnTick", &targets.arguments, timing);
          break;
        case kCallComponentFunction:
          messages.QueueCallComponentFunction(targets.component, delay, "OnTick", &targets.arguments, timing);
          break;
        case kCallPlainFunction:
          messages.QueueCallStaticFunction(&CountStaticCall, delay, &targets.arguments, timing);
          break;
      }
    });
    // Frames of 100 ms, the most one frame advances the clocks.
    for (int frame = 0; frame < 11; ++frame) {
      app.Step(100);
    }
  };
  // One pass before the measured ones, as a running game has had: memory that the process
  // touches for the first time is slow to come (on virtual machines above all, where it costs
  // microseconds a page), which would hide the queue's own cost in the first pass.
  queueAndDeliverAll();
  for (auto _ : state) {
    queueAndDeliverAll();
  }
  ReportPerMessage(state, targets.HeardAll(state.range(0) / 4 * (state.iterations() + 1)));
  ShutdownTestApp();
}
BENCHMARK(BM_MessageManagerQueueAndDeliver)
    ->Arg(1000000)
    ->Arg(100000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The yardstick: the same work as closures (std::function) in two std::priority_queues ordered by
// tick and then by order of queuing, delivered frame by frame the same way.
void BM_MessageManagerQueueAndDeliver_StdPriorityQueue(benchmark::State& state) {
  struct Timed {
    uint32_t tick;
    uint64_t order;
    std::function<void()> call;
  };
  struct DueLater {
    bool operator()(const Timed& a, const Timed& b) const {
      return a.tick != b.tick ? a.tick > b.tick : a.order > b.order;
    }
  };
  using Queue = std::priority_queue<Timed, std::vector<Timed>, DueLater>;
  Entity root("root");
  Targets targets(&root);
  uint32_t now = 0;
  uint64_t order = 0;
  Queue systemQueue;
  Queue gameQueue;
  const auto queueAndDeliverAll = [&] {
    SendMix(state.range(0), [&](Work work, uint32_t delay, int32_t timing) {
      Entity* entity = targets.entity;
      EntityComponent* component = targets.component;
      std::function<void()> call;
      switch (work) {
        case kSetEntityVariable:
          call = [entity, value = targets.value] { entity->GetVar("pos2d")->Assign(value); };
          break;
        case kCallEntityFunction:
          call = [entity, arguments = targets.arguments]() mutable {
            entity->GetVariables().CallFunction("OnTick", &arguments);
          };
          break;
        case kCallComponentFunction:
          call = [component, arguments = targets.arguments]() mutable {
            component->GetVariables().CallFunctionIfPresent("OnTick", &arguments);
          };
          break;
        case kCallPlainFunction:
          call = [arguments = targets.arguments]() mutable { CountStaticCall(&arguments); };
          break;
      }
      (timing == TIMER_GAME ? gameQueue : systemQueue).push(Timed{now + delay, order++, std::move(call)});
    });
    for (int frame = 0; frame < 11; ++frame) {
      now += 100;
      for (Queue* queue : {&systemQueue, &gameQueue}) {
        while (!queue->empty() && queue->top().tick <= now) {
          const std::function<void()> call = queue->top().call;
          queue->pop();
          call();
        }
      }
    }
  };
  queueAndDeliverAll();
  for (auto _ : state) {
    queueAndDeliverAll();
  }
  ReportPerMessage(state, targets.HeardAll(state.range(0) / 4 * (state.iterations() + 1)));
}
BENCHMARK(BM_MessageManagerQueueAndDeliver_StdPriorityQueue)
    ->Arg(1000000)
    ->Arg(100000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
