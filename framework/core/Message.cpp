#include "core/Message.h"

#include "app/BaseApp.h"
#include "entity/Entity.h"
#include "entity/EntityComponent.h"

Message::Message(int32_t messageClass, int32_t timing, int32_t type)
    : m_type(type), m_timing(timing), m_class(messageClass) {}

Message::Message(Message&& other)
    : m_type(other.m_type),
      m_timing(other.m_timing),
      m_class(other.m_class),
      m_parm1(other.m_parm1),
      m_parm2(other.m_parm2),
      m_parm3(other.m_parm3),
      m_parm4(other.m_parm4),
      m_deliveryTick(other.m_deliveryTick),
      m_value(other.m_value),
      m_arguments(other.m_arguments),
      m_componentToAdd(std::move(other.m_componentToAdd)),
      m_name(std::move(other.m_name)),
      m_secondText(std::move(other.m_secondText)),
      m_plainFunction(other.m_plainFunction) {
  SetTargetEntity(other.m_targetEntity);
  SetTargetComponent(other.m_targetComponent);
}

Message::~Message() {
  // Unhooked first: deleting a component that was never added fires its "OnDelete".
  m_entityDeath.disconnect();
  m_componentDeath.disconnect();
}

void Message::SetDeliveryTime(uint32_t delayMs) { m_deliveryTick = delayMs + AppTickMs(m_timing); }

void Message::SetTargetEntity(Entity* entity) {
  m_entityDeath.disconnect();
  // An entity already being torn down has fired its destroy signal: treat it as dead.
  m_targetEntity = entity != nullptr && !entity->IsBeingDestroyed() ? entity : nullptr;
  if (m_targetEntity != nullptr) {
    m_entityDeath = m_targetEntity->GetDestroySignal().connect([this](Entity*) { ForgetTargets(); });
  }
}

void Message::SetTargetComponent(EntityComponent* component) {
  m_componentDeath.disconnect();
  m_targetComponent = component;
  if (component != nullptr) {
    m_componentDeath = component->GetFunction("OnDelete")->connect([this](VariantList*) { ForgetTargets(); });
  }
}

void Message::SetComponentToAdd(EntityComponent* component) {
  m_componentToAdd.reset(component);
  SetTargetComponent(component);
}

EntityComponent* Message::ReleaseComponentToAdd() { return m_componentToAdd.release(); }

void Message::ForgetTargets() {
  m_targetEntity = nullptr;
  m_targetComponent = nullptr;
}
