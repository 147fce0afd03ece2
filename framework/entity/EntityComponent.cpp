#include "entity/EntityComponent.h"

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

boost::signals2::connection EntityComponent::ConnectToOwnerFunction(
    const std::string& name, const VariantListSignal::slot_type& handler) {
  return Connect(*m_parent->GetFunction(name), handler);
}

boost::signals2::connection EntityComponent::ConnectToFunction(const std::string& name,
                                                               const VariantListSignal::slot_type& handler) {
  return Connect(*GetFunction(name), handler);
}
