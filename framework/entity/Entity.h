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

private:
  // Unlinks and deletes, or tags, every child that matches; see DeleteChildByName.
  template <typename Matches>
  bool DeleteMatchingChildren(const Matches& matches, bool recursive, bool tagOnly);
  // Removes the child from the list; false when it is not in it.
  bool UnlinkChild(Entity* child);
  void OnDeleteHandler(VariantList* arguments);
  void QueueRecreateSelf();
  void OnRecreateSelf(VariantList* arguments);

  DestroySignal m_destroySignal;
  Lifetime m_lifetime;
  std::string m_name;
  std::vector<Entity*> m_children;
  std::vector<EntityComponent*> m_components;
  VariantDB m_variables;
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
// Does nothing; game code calls it.
void NoOpEntityHook(Entity* entity, int32_t value);
