#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ConnectionTracker.h"
#include "core/Lifetime.h"
#include "core/Signal.h"
#include "core/VariantDB.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

// The kind tag that the GUI construction kit writes into the entities it builds, so that game
// code can tell widgets apart.
enum EntityGuiKind : int32_t {
  ENTITY_GUI_KIND_NONE = 0,
  ENTITY_GUI_KIND_TEXT_BUTTON = 1,
  ENTITY_GUI_KIND_SLIDER = 2,
  ENTITY_GUI_KIND_CHECK_BOX = 3,
  ENTITY_GUI_KIND_TEXT = 4,
  ENTITY_GUI_KIND_IMAGE_BUTTON = 6,
  ENTITY_GUI_KIND_CHAT_TAB = 14,
};

// How a delivery through the tree carries a position (item `index` of the list) from an entity
// to its children; the entity's variable (normally "pos2d") is added or subtracted. The aligned
// forms also move the position by the entity's alignment offset (AlignmentOffset of its
// "size2d" and "alignment") for the entity's own call only.
enum DeliveryOp : int32_t {
  DELIVERY_ADD = 0,
  DELIVERY_SUBTRACT = 1,
  // Drawing: the entity gets the parent's corner less its alignment offset, so that position +
  // "pos2d" is its box's top-left corner; its children get that corner.
  DELIVERY_ADD_ALIGNED = 2,
  // Pointer input: the entity gets the pointer plus its alignment offset, so that the pointer lies
  // in its box exactly when it lies between "pos2d" and "pos2d" + "size2d"; its children get the
  // pointer relative to its box.
  DELIVERY_SUBTRACT_ALIGNED = 3,
};

// What a filter of a delivered function leaves in item 3 of the list.
enum DeliveryFilterResult : uint32_t {
  DELIVERY_FILTER_PASS = 0,
  // The entity and its subtree are skipped; the entity's "Post" hook still runs.
  DELIVERY_FILTER_SKIP = 1,
  DELIVERY_FILTER_SKIP_CHILDREN = 2,
};

class Entity;

// One entity reached by a collecting delivery, with the position it was given.
struct DeliveryTarget {
  Entity* entity;
  Lifetime::Watch life;
  Vec2 position;
};
using DeliveryCollector = std::vector<DeliveryTarget>;

// A node of the GUI tree: a name (not unique), owned children in drawing order (the first is drawn
// first, the last on top and first to receive pointer input), owned components in the order of
// addition, and a store of named variables and functions.
//
// Deletion is deferred: TagForDeletion queues the entity's "OnDelete" through the MessageManager;
// until it arrives the entity stays in the tree but FindEntity no longer finds it.
class Entity : public ConnectionTracker {
public:
  using DestroySignal = Signal<void(Entity*)>;

  Entity() : Entity(std::string()) {}
  explicit Entity(std::string name);
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  // Fires the destroy signal, then deletes the children and the components.
  virtual ~Entity();

  // Fired with the dying entity before anything of it is torn down.
  DestroySignal& GetDestroySignal() { return m_destroySignal; }
  // Over from the start of the destructor on (queued messages watch it).
  const Lifetime& GetLifetime() const { return m_lifetime; }

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  // Null for a root and for an entity that is in no list.
  Entity* GetParent() const { return m_parent; }
  const std::vector<Entity*>& GetChildren() const { return m_children; }
  const std::vector<EntityComponent*>& GetComponents() const { return m_components; }

  VariantDB& GetVariables() { return m_variables; }
  const VariantDB& GetVariables() const { return m_variables; }
  Variant* GetVar(const std::string& name) { return m_variables.VarByName(name); }
  Variant* GetVarWithDefault(const std::string& name, const Variant& defaultValue) {
    return m_variables.VarByNameOrDefault(name, defaultValue);
  }
  VariantListSignal* GetFunction(const NameKey& name) { return m_variables.FunctionByName(name); }

  int32_t GetGuiKind() const { return m_guiKind; }
  void SetGuiKind(int32_t kind) { m_guiKind = kind; }

  // Appends the child (drawn on top), makes this its parent and calls its OnAdded. A null child,
  // one that already has a parent, and this entity or one of its ancestors are refused with an
  // error report and null.
  Entity* AddEntity(Entity* child);
  // Called by AddEntity once the child is linked.
  virtual void OnAdded() {}

  // Unlinks the child and clears its parent; deletes it when asked. False when it is no child.
  bool DetachChild(Entity* child, bool deleteChild);
  // Unlinks and deletes every child, in list order.
  void DeleteAllChildren();
  // Each deletes at once every child whose name is equal (begins with the prefix) and, when
  // recursive, descends into the children that did not match. True when anything was deleted.
  bool DeleteChildByName(const std::string& name, bool recursive);
  bool DeleteChildrenWithNamePrefix(const std::string& prefix, bool recursive);
  // As DeleteChildByName, but tags the matches for deletion instead.
  bool TagChildByNameForDeletion(const std::string& name, bool recursive);
  // Queues this entity's "OnDelete" (no delay, item 0 the entity, timed by the game tick while it
  // runs); does nothing when already tagged.
  void TagForDeletion();
  bool IsTaggedForDeletion() const { return m_taggedForDeletion; }

  // Drawn last and first to receive input; reports "Unable to find entity to remove" when the
  // entity is no child.
  void MoveChildToTop(Entity* child);
  // Drawn first and last to receive input; reports as above.
  void MoveChildToBottom(Entity* child);

  // This entity when its name is equal, else the first match among the descendants, depth first.
  // Null at once when this entity is tagged for deletion: its subtree is not searched.
  Entity* FindEntity(const std::string& name);
  // Appends every descendant in pre-order; a null vector does nothing.
  void CollectDescendants(std::vector<Entity*>* descendants) const;

  // Appends the component and calls its OnAdd. Null is refused with an error report.
  EntityComponent* AddComponent(EntityComponent* component);
  // The first component with the name; when none and searchAncestors, the same on the parent,
  // its parent and so on.
  EntityComponent* FindComponent(const std::string& name, bool searchAncestors = false);
  // Unlinks every occurrence; with deleteComponent, calls OnRemove and deletes it once. True when
  // it was found.
  bool RemoveComponent(EntityComponent* component, bool deleteComponent);
  // Removes and deletes the first component with the name. True when found.
  bool DeleteComponentByName(const std::string& name);
  // Removes and deletes every component, in list order.
  void RemoveAllComponents();

  // Rebuilding after a video-mode change: from now on every VideoReadySignal of the application
  // (see SetVideoReadySignal) queues "RecreateSelf", which queues this entity's "OnDelete" and
  // calls RecreateSelf, whose override builds a fresh copy under the same parent.
  void EnableRecreateSelf();
  void DisableRecreateSelf();
  virtual void RecreateSelf() {}

  // ---- Delivery through the tree ----
  // Every level walks its child list as it stood when the walk reached it (see EntityWalk), so
  // handlers may add, move, detach and delete children while a walk runs: an entity deleted before
  // the walk reaches it is skipped, and the walk stops below an entity that a handler of its own
  // deleted.

  // Fires the function on this entity, then on each descendant in pre-order (children in list
  // order), with the list as it is: no position, no filters.
  void CallFunctionRecursively(const std::string& name, VariantList* arguments);
  // Collects the entities that CallFunctionRecursivelyWithUpdatedVar reaches (running every filter
  // and "Post" hook on the way), then fires the function on them from the last collected to the
  // first, each with its own position: the topmost, deepest entity first. Input goes this way.
  void CallFunctionRecursivelyWithUpdatedVarInReverse(const std::string& name, VariantList* arguments,
                                                      const std::string& varName, int index, DeliveryOp op);

  // Filter components of delivered functions register "Filter<name>" (and "Post<name>") and count
  // themselves here; the delivery looks for the hooks only on entities with a count above 0.
  int32_t GetFilterCount() const { return m_filterCount; }
  void AddFilter() { ++m_filterCount; }
  void RemoveFilter() { --m_filterCount; }

  // AlignmentOffset of "size2d" and "alignment". The first call looks the two up, with "pos2d",
  // creating each when absent ((0, 0) and 0), and keeps them until a variable of the entity is
  // removed; the next call then looks them up again.
  Vec2 GetAlignmentOffset();

private:
  // Unlinks and deletes, or tags, every child that matches; see DeleteChildByName.
  template <typename Matches>
  bool DeleteMatchingChildren(const Matches& matches, bool recursive, bool tagOnly);
  // Removes the child from the list; false when it is not in it.
  bool UnlinkChild(Entity* child);
  void OnDeleteHandler(VariantList* arguments);
  void QueueRecreateSelf();
  void OnRecreateSelf(VariantList* arguments);

  // What a walk through the tree reads of every entity comes first, followed by the store with
  // its remembered lookups, its first functions and its first variables.
  std::vector<Entity*> m_children;
  std::vector<EntityComponent*> m_components;
  int32_t m_filterCount = 0;
  // The store's VarsRemovedCount when the two were taken; null until GetAlignmentOffset runs.
  uint32_t m_alignmentTakenAt = 0;
  Variant* m_alignment = nullptr;
  Variant* m_size = nullptr;
  VariantDB m_variables;

  DestroySignal m_destroySignal;
  Lifetime m_lifetime;
  std::string m_name;
  Entity* m_parent = nullptr;
  bool m_taggedForDeletion = false;
  ScopedConnection m_recreateConnection;
  bool m_recreateFunctionConnected = false;
  int32_t m_guiKind = ENTITY_GUI_KIND_NONE;
};

// The application's VideoReadySignal, which EnableRecreateSelf connects to; the application
// installs it while it lives (null: none, and EnableRecreateSelf connects nothing).
void SetVideoReadySignal(VoidSignal* signal);

// Adds the "pos2d" of the entity and of each ancestor that has one (as a Vec2) to the offset;
// alignment is not applied.
void AccumulateParentOffsets(Entity* entity, Vec2& offset);
// Fires the function on the entity and its subtree, carrying a position in item `index` of the
// list (see DeliveryOp) and running the entities' filters: an entity with filters and a
// "Filter<name>" function has item 3 set to 0 and the filter called; DELIVERY_FILTER_SKIP skips
// the entity and its subtree, DELIVERY_FILTER_SKIP_CHILDREN only the subtree. "Post<name>" runs
// after the subtree (also after a skip). With a collector nothing is fired: every entity reached
// is appended with its position instead. The item holds its old value again afterwards. An op
// outside DeliveryOp, or a variable that is no Vec2, is reported and carries nothing.
void CallFunctionRecursivelyWithUpdatedVar(Entity* entity, const std::string& name, VariantList* arguments,
                                           const std::string& varName, int index, DeliveryOp op,
                                           DeliveryCollector* collector = nullptr);

// Does nothing; game code calls it.
void NoOpEntityHook(Entity* entity, int32_t value);
