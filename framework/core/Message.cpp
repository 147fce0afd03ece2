#include "core/Message.h"

#include "app/BaseApp.h"
#include "entity/Entity.h"
#include "entity/EntityComponent.h"

Message::Message(int32_t messageClass, int32_t timing, int32_t type)
    : m_type(type), m_timing(timing), m_class(messageClass) {}

Message::Message(Message&& other) = default;

Message::~Message() = default;

void Message::SetDeliveryTime(uint32_t delayMs) { m_deliveryTick = delayMs + AppTickMs(m_timing); }

void Message::SetTargetEntity(Entity* entity) {
  m_targetEntity = entity;
  m_targetEntityLife = entity != nullptr ? entity->GetLifetime().MakeWatch() : Lifetime::Watch();
}

void Message::SetTargetComponent(EntityComponent* component) {
  m_targetComponent = component;
  m_targetComponentLife = component != nullptr ? component->GetLifetime().MakeWatch() : Lifetime::Watch();
}

void Message::SetComponentToAdd(EntityComponent* component) {
  m_componentToAdd.reset(component);
  SetTargetComponent(component);
}

EntityComponent* Message::ReleaseComponentToAdd() { return m_componentToAdd.release(); }
