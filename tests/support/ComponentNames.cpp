/*
 * Collects the names of an entity's components and of its children, each list in the order the
 * entity returns them, for comparison in tests.
 */
#include "support/ComponentNames.h"

#include "entity/Entity.h"

std::vector<std::string> ComponentNames(const Entity* entity) {
  std::vector<std::string> names;
  for (const EntityComponent* component : entity->GetComponents()) {
    names.push_back(component->GetName());
  }
  return names;
}

std::vector<std::string> ChildNames(const Entity* entity) {
  std::vector<std::string> names;
  for (const Entity* child : entity->GetChildren()) {
    names.push_back(child->GetName());
  }
  return names;
}
