#pragma once

#include <cstddef>
#include <vector>

#include "core/Lifetime.h"
#include "core/Prefetch.h"
#include "entity/Entity.h"

// The walks through entity trees under way (the deliveries of functions). A walk keeps one frame
// per child list that it is walking, innermost last, naming the entity of the list that it visits;
// walks started from inside a handler stack up on the same frames. An entity without children
// costs its list's frame two stores, and a walk makes no frame for a list that is empty.
//
// A walk visits each entity's children as the child list stood when the walk reached them, while
// handlers may add, move, detach and delete entities. A list that nobody changes is walked in
// place; Entity tells the walks before it changes a child list or dies, and only then does each
// frame walking that list take a copy of it, with a watch of each child so that children deleted
// later are skipped.
class EntityWalk {
public:
  // Runs visit(entity, frame) in a frame of its own; visit may walk the entity's children with
  // VisitChildren(frame, ...).
  template <typename Visit>
  static void VisitEntity(Entity* entity, const Visit& visit) {
    const size_t frame = Push(nullptr);
    s_frames[frame].Visit(entity);
    visit(entity, frame);
    Pop();
  }

  // How much of the siblings to come a walk fetches while it visits a child (see FetchAhead).
  enum Fetch {
    // What every visit reads, whether or not the entity has a handler: the child list and the
    // remembered function lookups, two siblings ahead. For walks whose visits are short, most
    // entities having no handler, where fetching more costs more than it saves.
    FETCH_LOOKUP,
    // The entities with their components and variables, several siblings ahead: for walks that
    // reach a drawing or an input handler on most entities.
    FETCH_COMPONENTS,
  };

  // True while the entity that the frame visits lives and has children.
  static bool HasChildren(size_t frame) {
    const Frame& visiting = s_frames[frame];
    return visiting.visitedAlive && !visiting.visited->GetChildren().empty();
  }

  // Runs visit(child, childFrame) for each child of the entity that the frame visits, as its list
  // stands now, in list order; nothing once the entity is dead.
  template <typename Visit>
  static void VisitChildren(size_t frame, Fetch fetch, const Visit& visit) {
    if (!HasChildren(frame)) {
      return;
    }
    const size_t childFrame = Push(s_frames[frame].visited);
    while (Entity* child = NextChild(childFrame, fetch)) {
      visit(child, childFrame);
    }
    Pop();
  }

  // False once the entity that the frame visits has been destroyed.
  static bool IsAlive(size_t frame) { return s_frames[frame].visitedAlive; }

  // Called by Entity before it changes its child list.
  static void ChildrenWillChange(const Entity* parent) {
    if (s_depth != 0) {
      CopyChildLists(parent, false);
    }
  }
  // Called by Entity first thing in its destructor.
  static void EntityWillDie(const Entity* entity) {
    if (s_depth != 0) {
      CopyChildLists(entity, true);
    }
  }

private:
  struct CopiedChild {
    Entity* entity;
    Lifetime::Watch life;
  };
  struct Frame {
    void Start(const Entity* walkedParent) {
      parent = walkedParent;
      next = 0;
    }
    void Visit(Entity* entity) {
      visited = entity;
      visitedAlive = true;
    }
    void Finish() {
      if (copied) {
        copy.clear();
        copied = false;
      }
    }

    // The entity whose children the frame walks; null for the frame of a walk's first entity.
    const Entity* parent = nullptr;
    // The index of the next child to visit, in the list or in its copy.
    size_t next = 0;
    Entity* visited = nullptr;
    bool visitedAlive = false;
    bool copied = false;
    std::vector<CopiedChild> copy;
  };

  static size_t Push(const Entity* parent) {
    const size_t frame = s_depth++;
    if (frame == s_frames.size()) {
      s_frames.emplace_back();
    }
    s_frames[frame].Start(parent);
    return frame;
  }
  static void Pop() { s_frames[--s_depth].Finish(); }

  // Visits the next child still alive and returns it, or null at the end.
  static Entity* NextChild(size_t frame, Fetch fetch) {
    Frame& walking = s_frames[frame];
    Entity* child;
    if (!walking.copied) {
      const std::vector<Entity*>& children = walking.parent->GetChildren();
      if (walking.next >= children.size()) {
        return nullptr;
      }
      FetchAhead(children, walking.next + 1, fetch);
      child = children[walking.next++];
    } else if ((child = NextCopiedChild(walking)) == nullptr) {
      return nullptr;
    }
    walking.Visit(child);
    return child;
  }
  // What a visit reads of a sibling to come, fetched while the visits before it run. With
  // FETCH_COMPONENTS in stages that each read only what the stage before fetched a visit earlier:
  // the entity's fields with its store's head four siblings on; its store's variables and
  // handlers and its component list three on; its components' own fields with the count of their
  // stores' variables two on; those variables one on.
  static void FetchAhead(const std::vector<Entity*>& children, size_t next, Fetch fetch) {
    const size_t count = children.size();
    if (fetch == FETCH_LOOKUP) {
      if (next + 1 < count) {
        const Entity* entity = children[next + 1];
        PrefetchLine(entity);
        entity->GetVariables().PrefetchFunctionLookup();
      }
      return;
    }
    if (next + 3 < count) {
      const Entity* entity = children[next + 3];
      PrefetchBetween(entity, &entity->GetVariables());
      entity->GetVariables().PrefetchHead();
    }
    if (next + 2 < count) {
      const Entity* entity = children[next + 2];
      entity->GetVariables().PrefetchHandlers();
      entity->GetVariables().PrefetchVariables();
      PrefetchBytes(entity->GetComponents().data(),
                    entity->GetComponents().size() * sizeof(EntityComponent*));
    }
    // Of a component, a handler reads the fields of its subclass, which follow the base, and its
    // variables; the base and the component's functions it leaves alone.
    if (next + 1 < count) {
      for (const EntityComponent* component : children[next + 1]->GetComponents()) {
        component->GetVariables().PrefetchVariableCount();
        PrefetchBytes(component + 1, kComponentFieldBytes);
      }
    }
    if (next < count) {
      for (const EntityComponent* component : children[next]->GetComponents()) {
        component->GetVariables().PrefetchVariables();
      }
    }
  }
  static constexpr size_t kComponentFieldBytes = 192;

  static Entity* NextCopiedChild(Frame& walking);
  // Gives every frame walking the entity's children a copy of the list, unless it has one; with
  // dies, also marks the entity dead in the frames that visit it.
  static void CopyChildLists(const Entity* entity, bool dies);

  // The frames in use are the first s_depth; the others keep their storage for later walks.
  // Reached by index: a deeper frame may move the storage.
  static inline std::vector<Frame> s_frames;
  static inline size_t s_depth = 0;
};
