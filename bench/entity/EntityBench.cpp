#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

// The least a per-frame component does: bind to "OnUpdate" and count.
class UpdateCounter : public EntityComponent {
public:
  explicit UpdateCounter(int64_t* updates) : EntityComponent("UpdateCounter"), m_updates(updates) {}
  void OnAdd(Entity* owner) override {
    EntityComponent::OnAdd(owner);
    ConnectToOwnerFunction("OnUpdate", [this](VariantList*) { ++*m_updates; });
  }

private:
  int64_t* m_updates;
};

// "OnUpdate" delivered through a tree of 100 panels of 1 + 99 entities (10,000), one component each.
void BM_EntityOnUpdateThroughTree(benchmark::State& state) {
  constexpr int kPanels = 100;
  constexpr int kEntitiesPerPanel = 100;
  int64_t updates = 0;
  Entity root("root");
  for (int panel = 0; panel < kPanels; ++panel) {
    Entity* group = root.AddEntity(new Entity("panel"));
    group->AddComponent(new UpdateCounter(&updates));
    for (int item = 1; item < kEntitiesPerPanel; ++item) {
      group->AddEntity(new Entity("item"))->AddComponent(new UpdateCounter(&updates));
    }
  }
  for (auto _ : state) {
    root.CallFunctionRecursively("OnUpdate", nullptr);
  }
  constexpr int kEntities = kPanels * kEntitiesPerPanel;
  if (updates != kEntities * state.iterations()) {
    state.SkipWithError("not every entity was updated");
  }
  state.SetItemsProcessed(kEntities * state.iterations());
  state.counters["ns_per_entity"] = benchmark::Counter(
      kEntities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntityOnUpdateThroughTree)->Unit(benchmark::kMicrosecond);

}  // namespace
