#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/Signals.h"
#include "core/Variant.h"

// A name-keyed store of variables (owned Variants) and functions (owned VariantListSignals).
// Names are created on first use, so both sides of a name never need to agree on who makes
// it. The two sets of names are independent.
class VariantDB {
public:
  VariantDB() = default;
  VariantDB(const VariantDB&) = delete;
  VariantDB& operator=(const VariantDB&) = delete;
  virtual ~VariantDB();

  // The named variable, created unset when absent. Never null.
  Variant* VarByName(const std::string& name);
  // The named variable, or null; creates nothing.
  Variant* FindVar(const std::string& name);
  // The named variable; when absent, a copy of the default is stored without firing.
  Variant* VarByNameOrDefault(const std::string& name, const Variant& defaultValue);
  // Returns how many were removed (0 or 1).
  int RemoveVarByName(const std::string& name);
  // Removes every variable whose name begins with the prefix (an empty prefix removes all).
  int RemoveVarsByPrefix(const std::string& prefix);

  // The named function, created without slots when absent. Never null.
  VariantListSignal* FunctionByName(const std::string& name);
  VariantListSignal* FindFunction(const std::string& name);
  // Fires the named function when it exists; never creates it.
  void CallFunctionIfPresent(const std::string& name, VariantList* arguments);

  // Enumeration of the variables in no particular order; one enumeration at a time, and the
  // store must not change meanwhile. At the end NextVarAtCursor returns null and rewinds.
  void RewindVarCursor();
  Variant* NextVarAtCursor(std::string& name);

private:
  using VariableMap = std::unordered_map<std::string, std::unique_ptr<Variant>>;

  VariableMap m_variables;
  std::unordered_map<std::string, std::unique_ptr<VariantListSignal>> m_functions;
  VariableMap::iterator m_cursor = m_variables.begin();
};
