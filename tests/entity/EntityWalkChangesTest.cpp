#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/Lifetime.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "support/TestApp.h"

namespace {

// A random tree whose handlers change it at random while walks run: entities deleted, added,
// moved within their list and moved to another parent, the visited entity and its ancestors
// included. A walk must never reach an entity that is gone (the sanitizers catch a dangling one)
// and must reach every entity that stayed in place from start to end.
class RandomTree {
public:
  explicit RandomTree(unsigned seed) : m_random(seed) {
    Track(m_root.get());
    for (int count = 1; count < kEntities; ++count) {
      Add(PickLiving(false));
    }
  }

  // Runs a walk with handlers that change the tree on about every fourth visit, at most
  // kChangesPerWalk times; returns the entities that were visited.
  template <typename Walk>
  std::vector<Entity*> RunWalk(const Walk& walk) {
    m_visited.clear();
    m_changes = 0;
    walk(*m_root);
    return m_visited;
  }

  // Entities that the walk's changes left alone, in the tree as at the start.
  std::vector<Entity*> Untouched() const {
    std::vector<Entity*> untouched;
    for (const Tracked& tracked : m_tracked) {
      if (!tracked.life.IsOver() && !tracked.changed) {
        untouched.push_back(tracked.entity);
      }
    }
    return untouched;
  }
  // Marks every entity unchanged, for the next walk.
  void Settle() {
    for (Tracked& tracked : m_tracked) {
      tracked.changed = false;
    }
  }

private:
  static constexpr int kEntities = 40;
  static constexpr int kChangesPerWalk = 12;

  struct Tracked {
    Entity* entity;
    Lifetime::Watch life;
    // Set when the entity or an ancestor was moved, or a child was added to an ancestor, during
    // the current walk.
    bool changed = false;
  };

  Entity* Add(Entity* parent) {
    Entity* child = parent->AddEntity(new Entity("e"));
    Track(child);
    return child;
  }

  void Track(Entity* entity) {
    m_tracked.push_back({entity, entity->GetLifetime().MakeWatch()});
    entity->GetFunction("OnUpdate")->connect([this, entity](VariantList*) { Visit(entity); });
  }

  void Visit(Entity* entity) {
    m_visited.push_back(entity);
    if (m_changes < kChangesPerWalk && Pick(4) == 0) {
      ++m_changes;
      Change();
    }
  }

  void Change() {
    switch (Pick(5)) {
      case 0: Delete(PickLiving(true)); break;
      case 1: MarkChanged(Add(PickLiving(false))); break;
      case 2: MoveWithinList(PickLiving(true)); break;
      case 3: MoveToAnotherParent(PickLiving(true), PickLiving(false)); break;
      default: break;
    }
  }

  void Delete(Entity* entity) {
    if (entity != nullptr) {
      entity->GetParent()->DetachChild(entity, true);
    }
  }
  void MoveWithinList(Entity* entity) {
    if (entity == nullptr) {
      return;
    }
    MarkChanged(entity->GetParent());
    if (Pick(2) == 0) {
      entity->GetParent()->MoveChildToTop(entity);
    } else {
      entity->GetParent()->MoveChildToBottom(entity);
    }
  }
  void MoveToAnotherParent(Entity* entity, Entity* parent) {
    if (entity == nullptr || IsInSubtree(parent, entity)) {
      return;
    }
    MarkChanged(entity->GetParent());
    entity->GetParent()->DetachChild(entity, false);
    parent->AddEntity(entity);
    MarkChanged(entity);
  }

  static bool IsInSubtree(const Entity* entity, const Entity* top) {
    for (; entity != nullptr; entity = entity->GetParent()) {
      if (entity == top) {
        return true;
      }
    }
    return false;
  }

  // The entity and its subtree no longer count as untouched.
  void MarkChanged(Entity* entity) {
    for (Tracked& tracked : m_tracked) {
      if (!tracked.life.IsOver() && IsInSubtree(tracked.entity, entity)) {
        tracked.changed = true;
      }
    }
  }

  // A living entity at random; null when asked for one besides the root and there is none.
  Entity* PickLiving(bool besidesRoot) {
    std::vector<Entity*> living;
    for (const Tracked& tracked : m_tracked) {
      if (!tracked.life.IsOver() && (!besidesRoot || tracked.entity != m_root.get())) {
        living.push_back(tracked.entity);
      }
    }
    return living.empty() ? nullptr : living[Pick(static_cast<unsigned>(living.size()))];
  }
  unsigned Pick(unsigned count) { return std::uniform_int_distribution<unsigned>(0, count - 1)(m_random); }

  std::mt19937 m_random;
  std::unique_ptr<Entity> m_root = std::make_unique<Entity>("root");
  std::vector<Tracked> m_tracked;
  std::vector<Entity*> m_visited;
  int m_changes = 0;
};

TEST(EntityWalkChanges, RandomChangesDuringWalksReachNoDeadEntityAndMissNoUntouchedOne) {
  InitTestApp();
  const std::pair<const char*, void (*)(Entity&)> walks[] = {
      {"plain", [](Entity& root) { root.CallFunctionRecursively("OnUpdate", nullptr); }},
      {"with a position",
       [](Entity& root) {
         VariantList list;
         CallFunctionRecursivelyWithUpdatedVar(&root, "OnUpdate", &list, "pos2d", 0, DELIVERY_ADD);
       }},
  };
  for (unsigned seed = 0; seed < 200; ++seed) {
    RandomTree tree(seed);
    for (int round = 0; round < 4; ++round) {
      for (const auto& [name, walk] : walks) {
        tree.Settle();
        const std::vector<Entity*> visited = tree.RunWalk(walk);
        for (Entity* entity : tree.Untouched()) {
          EXPECT_NE(std::find(visited.begin(), visited.end(), entity), visited.end())
              << "seed " << seed << ", " << name << " walk: an entity left in place was not reached";
        }
      }
    }
  }
}

}  // namespace
