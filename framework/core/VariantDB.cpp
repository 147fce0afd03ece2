#include "core/VariantDB.h"

#include "core/VariantList.h"

VariantDB::~VariantDB() = default;

Variant* VariantDB::VarByName(const std::string& name) { return VarByNameOrDefault(name, Variant()); }

Variant* VariantDB::FindVar(const std::string& name) {
  const auto found = m_variables.find(name);
  return found == m_variables.end() ? nullptr : found->second.get();
}

Variant* VariantDB::VarByNameOrDefault(const std::string& name, const Variant& defaultValue) {
  const auto found = m_variables.find(name);
  if (found != m_variables.end()) {
    return found->second.get();
  }
  Variant* variable = m_variables.emplace(name, std::make_unique<Variant>(defaultValue)).first->second.get();
  // Inserting may rehash, which invalidates the cursor.
  m_cursor = m_variables.begin();
  return variable;
}

int VariantDB::RemoveVarByName(const std::string& name) {
  const auto found = m_variables.find(name);
  if (found == m_variables.end()) {
    return 0;
  }
  if (found == m_cursor) {
    ++m_cursor;
  }
  m_variables.erase(found);
  return 1;
}

int VariantDB::RemoveVarsByPrefix(const std::string& prefix) {
  int removed = 0;
  for (auto it = m_variables.begin(); it != m_variables.end();) {
    if (it->first.compare(0, prefix.size(), prefix) == 0) {
      it = m_variables.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  m_cursor = m_variables.begin();
  return removed;
}

VariantListSignal* VariantDB::FunctionByName(const std::string& name) {
  std::unique_ptr<VariantListSignal>& slot = m_functions[name];
  if (!slot) {
    slot = std::make_unique<VariantListSignal>();
  }
  return slot.get();
}

VariantListSignal* VariantDB::FindFunction(const std::string& name) {
  const auto found = m_functions.find(name);
  return found == m_functions.end() ? nullptr : found->second.get();
}

void VariantDB::CallFunctionIfPresent(const std::string& name, VariantList* arguments) {
  if (VariantListSignal* function = FindFunction(name)) {
    (*function)(arguments);
  }
}

void VariantDB::RewindVarCursor() { m_cursor = m_variables.begin(); }

Variant* VariantDB::NextVarAtCursor(std::string& name) {
  if (m_cursor == m_variables.end()) {
    m_cursor = m_variables.begin();
    return nullptr;
  }
  name = m_cursor->first;
  Variant* variable = m_cursor->second.get();
  ++m_cursor;
  return variable;
}
