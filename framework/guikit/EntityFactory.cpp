/*
 * Builds entities under an optional parent, and sets component variables either at once or through
 * the message manager after a delay.
 */
#include "guikit/EntityFactory.h"

#include "core/MessageManager.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"

Entity* MakeEntity(Entity* parent, const std::string& name) {
  Entity* entity = new Entity(name);
  // Without a parent, the new entity is returned unattached.
  return parent == nullptr ? entity : parent->AddEntity(entity);
}

int32_t ResolveTiming(int32_t timing) {
  // Any other value passes through as a MessageTiming.
  return timing == kDefaultTiming ? static_cast<int32_t>(AppGameTickRunning()) : timing;
}

void SetComponentVariableAfter(EntityComponent* component, uint32_t delayMs, const std::string& name,
                               const Variant& value, int32_t timing) {
  if (delayMs == 0) {
    component->GetVar(name)->Replace(value);
    return;
  }
  GetMessageManager()->QueueSetComponentVariable(component, delayMs, name, value, ResolveTiming(timing));
}
