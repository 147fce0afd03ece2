#pragma once

#include <string>
#include <vector>

#include "core/ConnectionTracker.h"

class Entity;
class EntityComponent;

// Records calls of named functions in the order they happen, as "<label>.<function>", so that a
// test can check who was called and in which order.
class CallTrace {
public:
  // Records every call of the entity's function; the label is the entity's name at this moment.
  void Watch(Entity* entity, const std::string& function);
  // As above, with the Vec2 in item `index` of the call's list: "<label>.<function>(x,y)".
  void WatchWithPosition(Entity* entity, const std::string& function, int index);
  // Records every call of the component's own function, labelled with the component's name.
  void Watch(EntityComponent* component, const std::string& function);
  // Records an entry of the test's own.
  void Record(const std::string& entry) { m_entries.push_back(entry); }

  const std::vector<std::string>& Entries() const { return m_entries; }
  // The entries joined with single blanks, for short comparisons.
  std::string Joined() const;
  void Clear() { m_entries.clear(); }

private:
  std::vector<std::string> m_entries;
  ConnectionTracker m_connections;
};
