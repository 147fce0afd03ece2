#include "core/VariableTable.h"

#include <utility>

void VariableTable::Clear() {
  // Taken out first, and again until none is left: a dying variable's listeners may run code that
  // looks up or adds variables here.
  while (!m_names.empty()) {
    Map dying;
    dying.swap(m_names);
    ++m_removals;
    for (auto& [name, variable] : dying) {
      variable->~Variant();
      m_places.GiveBack(variable);
    }
  }
}

Variant* VariableTable::Add(const std::string& name, const Variant& value) {
  Variant* variable = new (m_places.Take()) Variant(value);
  m_names.emplace(name, variable);
  return variable;
}

VariableTable::Map::iterator VariableTable::Erase(Map::iterator position) {
  Variant* variable = position->second;
  const auto next = m_names.erase(position);
  ++m_removals;
  variable->~Variant();
  m_places.GiveBack(variable);
  return next;
}
