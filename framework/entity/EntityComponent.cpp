#include "entity/EntityComponent.h"

#include <utility>

#include "core/VariantList.h"
#include "entity/Entity.h"

EntityComponent::~EntityComponent() {
  // The subclass is gone already: its handlers must not hear the "OnDelete" below.
  DisconnectAll();
  if (m_parent == nullptr) {
    EntityComponent::OnRemove();
  }
  // Also for an OnRemove override that did not reach the base.
  m_lifetime.End();
}

void EntityComponent::OnAdd(Entity* owner) { m_parent = owner; }

void EntityComponent::OnRemove() {
  m_lifetime.End();
  if (m_variables.FindFunction("OnDelete") != nullptr) {
    VariantList arguments;
    arguments[0].SetComponent(this);
    m_variables.CallFunctionIfPresent("OnDelete", &arguments);
  }
}

Connection EntityComponent::ConnectToOwnerFunction(const NameKey& name, VariantListSignal::Handler handler) {
  return Connect(OwnerFunction(name), std::move(handler));
}

VariantListSignal& EntityComponent::OwnerFunction(const NameKey& name) {
  return *m_parent->GetFunction(name);
}

Connection EntityComponent::ConnectToFunction(const NameKey& name, VariantListSignal::Handler handler) {
  return Connect(*GetFunction(name), std::move(handler));
}
