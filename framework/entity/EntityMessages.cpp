// The entity half of timed messages: the MessageManager's senders that aim at entities and
// components, the targets of a Message, and what a delivered message does to them. Declared in
// core/Message.h and core/MessageManager.h; the queue itself never touches an entity.
#include <utility>

#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "entity/EntityComponent.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

void DeliverToComponent(Message& message, EntityComponent* component) {
  switch (message.GetType()) {
    // The variable is looked up by name on the component itself at delivery time, then assigned
    // the value the message carries.
    case MESSAGE_TYPE_SET_VARIABLE: component->GetVar(message.GetName())->Assign(message.GetValue()); break;
    case MESSAGE_TYPE_CALL_FUNCTION: {
      // The arguments are copied out of the message, so a handler that changes its list leaves the
      // queued message's arguments untouched.
      VariantList arguments = message.GetArguments();
      component->GetVariables().CallFunctionIfPresent(message.GetName(), &arguments);
      break;
    }
    // An add-component message targets the component being added (see SetComponentToAdd), so it
    // arrives here, and the entity to receive it comes from the message's entity target. With no
    // entity target, the component is not released.
    case MESSAGE_TYPE_ADD_COMPONENT:
      if (Entity* entity = message.GetTargetEntity()) {
        // The entity owns it from here on.
        message.ReleaseComponentToAdd();
        entity->AddComponent(component);
      }
      break;
    default: ReportError("Message delivery error");
  }
}

void DeliverToEntity(Message& message, Entity* entity) {
  switch (message.GetType()) {
    // Unlike the component branch, the entity's function is fired with CallFunction rather than
    // CallFunctionIfPresent.
    case MESSAGE_TYPE_SET_VARIABLE: entity->GetVar(message.GetName())->Assign(message.GetValue()); break;
    case MESSAGE_TYPE_CALL_FUNCTION: {
      VariantList arguments = message.GetArguments();
      entity->GetVariables().CallFunction(message.GetName(), &arguments);
      break;
    }
    case MESSAGE_TYPE_CALL_COMPONENT_FUNCTION_BY_NAME:
      // Only the entity's own components are searched (searchAncestors defaults to false); the
      // first with the name is used, and it is found at delivery time, so a component added after
      // queueing is reached.
      if (EntityComponent* component = entity->FindComponent(message.GetSecondText())) {
        VariantList arguments = message.GetArguments();
        component->GetVariables().CallFunction(message.GetName(), &arguments);
      } else {
        // A missing component is only logged as a warning, not reported as an error.
        LogMessage("Warning: Entity %s doesn't have a component named %s to call %s on",
                   entity->GetName().c_str(), message.GetSecondText().c_str(), message.GetName().c_str());
      }
      break;
    default: ReportError("Message delivery error");
  }
}

// A message with a component target works on the component, else on its entity.
void DeliverToTargets(Message& message) {
  // The component target wins: a message holding both an entity and a component target, as an
  // add-component message does, goes to the component branch. A message with neither does nothing.
  if (EntityComponent* component = message.GetTargetComponent()) {
    DeliverToComponent(message, component);
  } else if (Entity* entity = message.GetTargetEntity()) {
    DeliverToEntity(message, entity);
  }
}

// Lets the queue dispose of an unreleased component-to-add without touching component code itself.
void DeleteComponent(EntityComponent* component) { delete component; }

// The queue reaches entities and components only through this table, which every target setter
// below installs on the message.
constexpr Message::TargetOperations kTargetOperations = {&DeliverToTargets, &DeleteComponent};

}  // namespace

void Message::SetTargetEntity(Entity* entity) {
  m_targetEntity = entity;
  // The watch lets a message aimed at an entity destroyed before delivery be told apart; a null
  // entity gets an empty watch.
  m_targetEntityLife = entity != nullptr ? entity->GetLifetime().MakeWatch() : Lifetime::Watch();
  m_targetOperations = &kTargetOperations;
}

void Message::SetTargetComponent(EntityComponent* component) {
  m_targetComponent = component;
  m_targetComponentLife = component != nullptr ? component->GetLifetime().MakeWatch() : Lifetime::Watch();
  m_targetOperations = &kTargetOperations;
}

void Message::SetComponentToAdd(EntityComponent* component) {
  // Any component already held for adding is deleted before the new one replaces it, so setting it
  // twice frees the first.
  delete std::exchange(m_componentToAdd, component);
  // Targeting the component routes the message to DeliverToComponent, where the add happens.
  SetTargetComponent(component);
}

void MessageManager::QueueSetEntityVariable(Entity* entity, uint32_t delayMs, const std::string& name,
                                            const Variant& value, int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_ENTITY, MESSAGE_TYPE_SET_VARIABLE, delayMs, timing);
  message.SetTargetEntity(entity);
  message.SetName(name);
  message.SetValue(value);
}

void MessageManager::QueueSetComponentVariable(EntityComponent* component, uint32_t delayMs,
                                               const std::string& name, const Variant& value,
                                               int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_ENTITY, MESSAGE_TYPE_SET_VARIABLE, delayMs, timing);
  message.SetTargetComponent(component);
  message.SetName(name);
  message.SetValue(value);
}

void MessageManager::QueueCallEntityFunction(Entity* entity, uint32_t delayMs, const std::string& name,
                                             const VariantList* arguments, int32_t timing) {
  Message& message = AddCall(MESSAGE_TYPE_CALL_FUNCTION, delayMs, arguments, timing);
  message.SetTargetEntity(entity);
  message.SetName(name);
}

void MessageManager::QueueCallComponentFunction(EntityComponent* component, uint32_t delayMs,
                                                const std::string& name, const VariantList* arguments,
                                                int32_t timing) {
  Message& message = AddCall(MESSAGE_TYPE_CALL_FUNCTION, delayMs, arguments, timing);
  message.SetTargetComponent(component);
  message.SetName(name);
}

void MessageManager::QueueCallComponentFunctionByName(Entity* entity, const std::string& componentName,
                                                      uint32_t delayMs, const std::string& name,
                                                      const VariantList* arguments, int32_t timing) {
  // The component is named, not pointed to: it is looked up only when the message is delivered.
  Message& message = AddCall(MESSAGE_TYPE_CALL_COMPONENT_FUNCTION_BY_NAME, delayMs, arguments, timing);
  message.SetTargetEntity(entity);
  message.SetName(name);
  message.SetSecondText(componentName);
}

void MessageManager::QueueAddComponent(Entity* entity, uint32_t delayMs, EntityComponent* component,
                                       int32_t timing) {
  Message& message = Add(MESSAGE_CLASS_ENTITY, MESSAGE_TYPE_ADD_COMPONENT, delayMs, timing);
  // The entity is targeted first; SetComponentToAdd then adds the component target, and both
  // targets stay set.
  message.SetTargetEntity(entity);
  message.SetComponentToAdd(component);
}
