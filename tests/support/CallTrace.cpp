/*
 * Connects recording handlers to entity and component functions; each handler appends its label to
 * the trace when the function is called, and Joined renders the trace as one string for
 * comparison.
 */
#include "support/CallTrace.h"

#include "core/TextFormat.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

void CallTrace::Watch(Entity* entity, const std::string& function) {
  // The label is built now and copied into the handler, so renaming the entity later does not
  // change its entries.
  const std::string entry = entity->GetName() + "." + function;
  m_connections.Connect(*entity->GetFunction(function), [this, entry](VariantList*) { Record(entry); });
}

void CallTrace::WatchWithPosition(Entity* entity, const std::string& function, int index) {
  const std::string entry = entity->GetName() + "." + function;
  m_connections.Connect(*entity->GetFunction(function), [this, entry, index](VariantList* list) {
    const Vec2 position = (*list)[index].GetVec2();
    // %g keeps positions short: a call at (3, 4.5) records "Name.Function(3,4.5)".
    Record(entry + "(" + FormatToString("%g,%g", position.x, position.y) + ")");
  });
}

void CallTrace::Watch(EntityComponent* component, const std::string& function) {
  const std::string entry = component->GetName() + "." + function;
  m_connections.Connect(*component->GetFunction(function), [this, entry](VariantList*) { Record(entry); });
}

std::string CallTrace::Joined() const {
  std::string joined;
  for (const std::string& entry : m_entries) {
    joined += joined.empty() ? entry : " " + entry;
  }
  return joined;
}
