#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/PlacePool.h"
#include "core/Prefetch.h"
#include "core/Variant.h"

// The variables of a VariantDB by name. The Variants lie in the table's own places, the first
// ones inside the table (and so inside the entity or component that owns the store), so that
// what a store's owner reads every frame is close together rather than spread over the heap.
// A variable keeps its address until it is removed.
class VariableTable {
public:
  using Map = std::unordered_map<std::string, Variant*>;

  VariableTable() = default;
  VariableTable(const VariableTable&) = delete;
  VariableTable& operator=(const VariableTable&) = delete;
  ~VariableTable() { Clear(); }

  // Destroys every variable; the table stays usable, also from code that a dying variable's
  // listeners run.
  void Clear();

  Map::iterator begin() { return m_names.begin(); }
  Map::iterator end() { return m_names.end(); }
  Map::const_iterator begin() const { return m_names.begin(); }
  Map::const_iterator end() const { return m_names.end(); }
  Map::iterator find(const std::string& name) { return m_names.find(name); }

  // Stores a copy of the value under the name, which must be absent.
  Variant* Add(const std::string& name, const Variant& value);
  // Destroys the variable; returns the position after it.
  Map::iterator Erase(Map::iterator position);
  // How many variables were removed so far: a pointer to a variable is still good while the
  // count has not changed since the pointer was taken.
  uint32_t RemovalCount() const { return m_removals; }
  // Where the variables kept inside the table begin; everything before lies in the table's head.
  const void* InlineVariables() const { return m_places.InlinePlaces(); }
  // Fetches the variables kept inside the table, for code about to read them.
  void Prefetch() const { PrefetchBytes(m_places.InlinePlaces(), m_places.InlineInUse() * sizeof(Variant)); }

private:
  // An entity's own variables (position, size, colour, ...) as a rule fit here.
  static constexpr size_t kInlineVariables = 10;

  // Read by the walks through the tree first, the names last.
  uint32_t m_removals = 0;
  PlacePool<Variant, kInlineVariables> m_places;
  Map m_names;
};
