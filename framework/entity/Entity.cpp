/*
 * Implements the entity tree: each entity owns its children and components by raw pointer and
 * deletes them when it dies. Every change to a child list is announced to EntityWalk first.
 * Deletion loops take entries one at a time, because handlers that run during deletion may change
 * the lists. An entity is deleted either at once or later, through an OnDelete call queued on the
 * message manager; the handler connected in the constructor then detaches the entity and deletes
 * it. Recreation hangs on a global video-ready signal that queues RecreateSelf.
 */
#include "entity/Entity.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/EntityWalk.h"
#include "entity/NativeGuiFocus.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

namespace {

// Set through SetVideoReadySignal. While it is null, EnableRecreateSelf connects only the function
// and not the signal.
VoidSignal* g_videoReadySignal = nullptr;

}  // namespace

Entity::Entity(std::string name) : m_name(std::move(name)) {
  Connect(*GetFunction("OnDelete"), [this](VariantList* arguments) { OnDeleteHandler(arguments); });
}

Entity::~Entity() {
  EntityWalk::EntityWillDie(this);
  m_lifetime.End();
  // Nothing may call into this entity while it is torn down.
  DisconnectAll();
  // Listeners get the entity while it is still linked to its parent and still holds its children
  // and components.
  m_destroySignal(this);
  // Deleted directly rather than through its parent: the parent must not keep a dangling child.
  if (m_parent != nullptr) {
    m_parent->UnlinkChild(this);
  }
  DeleteAllChildren();
  RemoveAllComponents();
  m_recreateConnection.disconnect();
  ForgetNativeGUIFocusEntity(this);
}

Entity* Entity::AddEntity(Entity* child) {
  bool cycle = false;
  // The walk covers this entity and every ancestor, so adding an entity to itself or to one of its
  // own descendants is refused.
  for (const Entity* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_parent) {
    cycle = cycle || ancestor == child;
  }
  if (child == nullptr || child->m_parent != nullptr || cycle) {
    ReportError(
        "Entity::AddEntity: %s can't take that child (null, already in a tree, or itself an ancestor)",
        m_name.c_str());
    return nullptr;
  }
  // The parent is set before OnAdded runs, so the child can already reach its parent there.
  child->m_parent = this;
  EntityWalk::ChildrenWillChange(this);
  m_children.push_back(child);
  child->OnAdded();
  return child;
}

// Only takes the pointer out of the list; the child's parent pointer and its life are left to the
// caller.
bool Entity::UnlinkChild(Entity* child) {
  const auto found = std::find(m_children.begin(), m_children.end(), child);
  if (child == nullptr || found == m_children.end()) {
    return false;
  }
  EntityWalk::ChildrenWillChange(this);
  m_children.erase(found);
  return true;
}

bool Entity::DetachChild(Entity* child, bool deleteChild) {
  if (!UnlinkChild(child)) {
    return false;
  }
  // Cleared before the delete so that the child's destructor does not try to unlink itself from
  // this list a second time.
  child->m_parent = nullptr;
  if (deleteChild) {
    delete child;
  }
  return true;
}

void Entity::DeleteAllChildren() {
  // One at a time from the front: a dying child's handlers may change this list.
  while (!m_children.empty()) {
    Entity* child = m_children.front();
    EntityWalk::ChildrenWillChange(this);
    m_children.erase(m_children.begin());
    child->m_parent = nullptr;
    delete child;
  }
}

template <typename Matches>
bool Entity::DeleteMatchingChildren(const Matches& matches, bool recursive, bool tagOnly) {
  bool any = false;
  // Indexes rather than iterators: deleting a child may run handlers that change this list.
  for (size_t index = 0; index < m_children.size();) {
    Entity* child = m_children[index];
    // A matching child's own subtree is not searched: it goes with the child when deleted, and
    // stays in place when the child is only tagged.
    if (!matches(*child)) {
      if (recursive) {
        any = child->DeleteMatchingChildren(matches, recursive, tagOnly) || any;
      }
      ++index;
    } else if (tagOnly) {
      child->TagForDeletion();
      any = true;
      ++index;
    } else {
      EntityWalk::ChildrenWillChange(this);
      m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
      child->m_parent = nullptr;
      // index is not advanced, because the next child has moved into this slot.
      delete child;
      any = true;
    }
  }
  return any;
}

bool Entity::DeleteChildByName(const std::string& name, bool recursive) {
  return DeleteMatchingChildren([&name](const Entity& child) { return child.m_name == name; }, recursive,
                                false);
}

bool Entity::DeleteChildrenWithNamePrefix(const std::string& prefix, bool recursive) {
  return DeleteMatchingChildren(
      [&prefix](const Entity& child) { return child.m_name.compare(0, prefix.size(), prefix) == 0; },
      recursive, false);
}

bool Entity::TagChildByNameForDeletion(const std::string& name, bool recursive) {
  return DeleteMatchingChildren([&name](const Entity& child) { return child.m_name == name; }, recursive,
                                true);
}

void Entity::TagForDeletion() {
  // Tagging twice queues only one OnDelete.
  if (m_taggedForDeletion) {
    return;
  }
  m_taggedForDeletion = true;
  VariantList arguments;
  arguments[0].SetEntity(this);
  // The entity stays in the tree and in lists until the queued OnDelete reaches OnDeleteHandler.
  GetMessageManager()->QueueCallEntityFunction(this, 0, "OnDelete", &arguments, AppGameTickRunning());
}

void Entity::OnDeleteHandler(VariantList*) {
  // With a parent, DetachChild clears the link and deletes; a root deletes itself. After either
  // branch this entity must not be touched.
  if (m_parent != nullptr) {
    m_parent->DetachChild(this, true);
  } else {
    delete this;
  }
}

void Entity::MoveChildToTop(Entity* child) {
  if (!UnlinkChild(child)) {
    ReportError("Unable to find entity to remove");
    return;
  }
  EntityWalk::ChildrenWillChange(this);
  // The end of the list is the position this method calls top; MoveChildToBottom inserts at the
  // front instead.
  m_children.push_back(child);
}

void Entity::MoveChildToBottom(Entity* child) {
  if (!UnlinkChild(child)) {
    ReportError("Unable to find entity to remove");
    return;
  }
  EntityWalk::ChildrenWillChange(this);
  m_children.insert(m_children.begin(), child);
}

Entity* Entity::FindEntity(const std::string& name) {
  // A tagged entity hides itself and its whole subtree from searches, even before it is deleted.
  if (m_taggedForDeletion) {
    return nullptr;
  }
  if (m_name == name) {
    return this;
  }
  // Depth-first in list order, so the first match wins.
  for (Entity* child : m_children) {
    if (Entity* found = child->FindEntity(name)) {
      return found;
    }
  }
  return nullptr;
}

// Pre-order, without the entity itself: A with children B (which has child C) and D gives B, C, D.
void Entity::CollectDescendants(std::vector<Entity*>* descendants) const {
  if (descendants == nullptr) {
    return;
  }
  for (Entity* child : m_children) {
    descendants->push_back(child);
    child->CollectDescendants(descendants);
  }
}

EntityComponent* Entity::AddComponent(EntityComponent* component) {
  if (component == nullptr) {
    ReportError("Entity::AddComponent: null component for %s", m_name.c_str());
    return nullptr;
  }
  m_components.push_back(component);
  component->OnAdd(this);
  return component;
}

EntityComponent* Entity::FindComponent(const std::string& name, bool searchAncestors) {
  // Without searchAncestors the loop runs once. With it, each ancestor is searched in turn,
  // nearest first.
  for (Entity* entity = this; entity != nullptr; entity = searchAncestors ? entity->m_parent : nullptr) {
    for (EntityComponent* component : entity->m_components) {
      if (component->GetName() == name) {
        return component;
      }
    }
  }
  return nullptr;
}

bool Entity::RemoveComponent(EntityComponent* component, bool deleteComponent) {
  // std::remove shifts every copy of the pointer to the tail, and an end equal to the old end
  // means the pointer was not there.
  const auto end = std::remove(m_components.begin(), m_components.end(), component);
  if (component == nullptr || end == m_components.end()) {
    return false;
  }
  // Every copy is erased. Without deleteComponent no OnRemove runs and the caller keeps the
  // component.
  m_components.erase(end, m_components.end());
  // Unlinked first, so that nothing its OnRemove sets off can reach it through the list.
  if (deleteComponent) {
    component->OnRemove();
    delete component;
  }
  return true;
}

// Only the first component with that name is deleted.
bool Entity::DeleteComponentByName(const std::string& name) {
  const auto found =
      std::find_if(m_components.begin(), m_components.end(),
                   [&name](const EntityComponent* component) { return component->GetName() == name; });
  if (found == m_components.end()) {
    return false;
  }
  EntityComponent* component = *found;
  m_components.erase(found);
  component->OnRemove();
  delete component;
  return true;
}

void Entity::RemoveAllComponents() {
  // One at a time from the front: OnRemove may run handlers that change this list.
  while (!m_components.empty()) {
    EntityComponent* component = m_components.front();
    m_components.erase(m_components.begin());
    component->OnRemove();
    delete component;
  }
}

void Entity::EnableRecreateSelf() {
  // The flag stops the RecreateSelf handler from being connected twice; the video-ready link is
  // made again only when absent.
  if (!m_recreateFunctionConnected) {
    Connect(*GetFunction("RecreateSelf"), [this](VariantList* arguments) { OnRecreateSelf(arguments); });
    m_recreateFunctionConnected = true;
  }
  if (!m_recreateConnection.connected() && g_videoReadySignal != nullptr) {
    m_recreateConnection = g_videoReadySignal->connect([this] { QueueRecreateSelf(); });
  }
}

// Only the video-ready link is cut. The RecreateSelf handler stays connected, so a call already
// queued still runs.
void Entity::DisableRecreateSelf() { m_recreateConnection.disconnect(); }

void Entity::QueueRecreateSelf() {
  VariantList arguments;
  GetMessageManager()->QueueCallEntityFunction(this, 0, "RecreateSelf", &arguments, AppGameTickRunning());
}

// RecreateSelf runs at once, while the queued OnDelete, whose handler deletes this entity, is
// delivered later.
void Entity::OnRecreateSelf(VariantList*) {
  VariantList arguments;
  GetMessageManager()->QueueCallEntityFunction(this, 0, "OnDelete", &arguments, AppGameTickRunning());
  RecreateSelf();
}

// Passing null stops later EnableRecreateSelf calls from connecting; links already made remain.
void SetVideoReadySignal(VoidSignal* signal) { g_videoReadySignal = signal; }

// Sums pos2d over the entity and every ancestor, its own included: (5,5) under a parent at (10,0)
// adds (15,5).
void AccumulateParentOffsets(Entity* entity, Vec2& offset) {
  for (; entity != nullptr; entity = entity->GetParent()) {
    Variant* position = entity->GetVariables().FindVar("pos2d");
    // The kind check matters, because GetVec2 on an unset Variant would turn it into a zero Vec2
    // and fire its signal.
    if (position != nullptr && position->GetKind() == VARIANT_VEC2) {
      offset += position->GetVec2();
    }
  }
}

void NoOpEntityHook(Entity*, int32_t) {}
