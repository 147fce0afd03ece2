#pragma once

#include <string>
#include <utility>

#include "core/ConnectionTracker.h"
#include "core/Lifetime.h"
#include "core/VariantDB.h"

class Entity;

// A behaviour attached to an Entity. Components talk to their entity and to each other only by
// names: variables and functions of the entity's store and of their own.
//
// The binding convention, followed by every OnAdd after it has called the base:
//   1. look up each variable used, creating it when absent; with VarWithDefault the first
//      component that creates a variable sets its starting value and later ones find it as is;
//   2. keep the pointer for the component's lifetime (a change by anyone is seen at once);
//   3. connect member handlers to named functions with ConnectToOwnerFunction and
//      ConnectToFunction (or Connect for any other signal); every such connection ends when the
//      component is destroyed.
class EntityComponent : public ConnectionTracker {
public:
  EntityComponent() = default;
  // Subclasses pass their registered name ("Button2D", "TextRender", ...).
  explicit EntityComponent(std::string name) : m_name(std::move(name)) {}
  EntityComponent(const EntityComponent&) = delete;
  EntityComponent& operator=(const EntityComponent&) = delete;
  // A component that never had an owner runs the base OnRemove here, so its "OnDelete" still fires.
  virtual ~EntityComponent();

  // Called by Entity::AddComponent; stores the owner. Overrides call the base first, then bind.
  virtual void OnAdd(Entity* owner);
  // Called before the component is deleted: fires its own "OnDelete" function, when it has one,
  // with item 0 the component. Overrides call the base last.
  virtual void OnRemove();

  // Over once the component is being removed (its "OnDelete" fires) or destroyed; queued
  // messages watch it.
  const Lifetime& GetLifetime() const { return m_lifetime; }

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  // The entity it was added to; null before.
  Entity* GetParent() const { return m_parent; }

  // The component's own variables and functions (its settings and commands).
  VariantDB& GetVariables() { return m_variables; }
  const VariantDB& GetVariables() const { return m_variables; }
  Variant* GetVar(const std::string& name) { return m_variables.VarByName(name); }
  Variant* GetVarWithDefault(const std::string& name, const Variant& defaultValue) {
    return m_variables.VarByNameOrDefault(name, defaultValue);
  }
  VariantListSignal* GetFunction(const NameKey& name) { return m_variables.FunctionByName(name); }

  // Connects a handler to the owner's named function, creating it when absent.
  Connection ConnectToOwnerFunction(const NameKey& name, VariantListSignal::Handler handler);
  // The same for a member function of the component, as in
  // ConnectToOwnerFunction<&RectRenderComponent::OnRender>("OnRender"): while it is the function's
  // only handler, a call reaches it without a type-erased wrapper. Per-frame handlers connect so.
  template <auto Method>
  Connection ConnectToOwnerFunction(const NameKey& name) {
    using Component = typename MethodOf<decltype(Method)>::Component;
    return Track(OwnerFunction(name).template connect<Method>(static_cast<Component*>(this)));
  }
  // Connects a handler to the component's own named function, creating it when absent.
  Connection ConnectToFunction(const NameKey& name, VariantListSignal::Handler handler);

private:
  template <typename Method>
  struct MethodOf;
  template <typename C>
  struct MethodOf<void (C::*)(VariantList*)> {
    using Component = C;
  };
  template <typename C>
  struct MethodOf<void (C::*)(VariantList*) const> {
    using Component = C;
  };

  // The owner's named function, created when absent.
  VariantListSignal& OwnerFunction(const NameKey& name);

  Lifetime m_lifetime;
  std::string m_name;
  Entity* m_parent = nullptr;
  VariantDB m_variables;
};
