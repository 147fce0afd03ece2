#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/VariantList.h"
#include "entity/Entity.h"

// Outside the unnamed namespace, so that the compiler cannot prove Count has no overrides and
// the yardstick stays a real virtual call.
namespace entity_bench {

// The least a per-frame component does: bind to "OnUpdate" and count. Count is the same work as
// a plain virtual call, the yardstick.
class UpdateCounter : public EntityComponent {
public:
  explicit UpdateCounter(int64_t* updates) : EntityComponent("UpdateCounter"), m_updates(updates) {}
  void OnAdd(Entity* owner) override {
    EntityComponent::OnAdd(owner);
    ConnectToOwnerFunction<&UpdateCounter::OnUpdate>("OnUpdate");
  }
  virtual void Count() { ++*m_updates; }

private:
  void OnUpdate(VariantList*) { Count(); }

  int64_t* m_updates;
};

}  // namespace entity_bench

namespace {

using entity_bench::UpdateCounter;

constexpr int kEntitiesPerPanel = 100;

// Panels of 1 + 99 entities, as many as the benchmark's argument (the number of entities) asks
// for, one counter on each entity.
void BuildTree(Entity& root, int64_t entities, int64_t* updates) {
  for (int64_t panel = 0; panel < entities / kEntitiesPerPanel; ++panel) {
    Entity* group = root.AddEntity(new Entity("panel"));
    group->AddComponent(new UpdateCounter(updates));
    for (int item = 1; item < kEntitiesPerPanel; ++item) {
      group->AddEntity(new Entity("item"))->AddComponent(new UpdateCounter(updates));
    }
  }
}

void ReportPerEntity(benchmark::State& state, int64_t updates) {
  const int64_t entities = state.range(0);
  if (updates != entities * state.iterations()) {
    state.SkipWithError("not every entity was updated");
  }
  state.SetItemsProcessed(entities * state.iterations());
  state.counters["ns_per_entity"] =
      benchmark::Counter(static_cast<double>(entities),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// "OnUpdate" delivered by name through the tree.
void BM_EntityOnUpdateThroughTree(benchmark::State& state) {
  int64_t updates = 0;
  Entity root("root");
  BuildTree(root, state.range(0), &updates);
  for (auto _ : state) {
    root.CallFunctionRecursively("OnUpdate", nullptr);
  }
  ReportPerEntity(state, updates);
}
BENCHMARK(BM_EntityOnUpdateThroughTree)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The yardstick: a plain virtual call on each of the same components, in the same order.
void BM_VirtualCallOverSameComponents(benchmark::State& state) {
  int64_t updates = 0;
  Entity root("root");
  BuildTree(root, state.range(0), &updates);
  std::vector<Entity*> entities;
  root.CollectDescendants(&entities);
  std::vector<UpdateCounter*> counters;
  for (Entity* entity : entities) {
    counters.push_back(static_cast<UpdateCounter*>(entity->GetComponents().front()));
  }
  for (auto _ : state) {
    for (UpdateCounter* counter : counters) {
      counter->Count();
    }
    benchmark::ClobberMemory();
  }
  ReportPerEntity(state, updates);
}
BENCHMARK(BM_VirtualCallOverSameComponents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
