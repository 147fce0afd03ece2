#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/NameKey.h"
#include "core/PlacePool.h"
#include "core/Signals.h"

// The named functions of a VariantDB: an open-addressing hash table from name to signal, so
// that a lookup reads one short array and compares a stored hash before any text. Functions are
// never removed; each keeps its address for the table's life, however the table grows. The
// first functions lie inside the table, and so inside the entity or component that owns it.
class FunctionTable {
public:
  FunctionTable() = default;
  FunctionTable(const FunctionTable&) = delete;
  FunctionTable& operator=(const FunctionTable&) = delete;
  ~FunctionTable() { Clear(); }

  // Destroys every function; the table stays usable, also from code that the end of a dying
  // function's handlers runs.
  void Clear();

  // Null when absent. The last interned names asked for are remembered, found or not, so that
  // asking again reads no entry.
  VariantListSignal* Find(const NameKey& name) const {
    const uint32_t id = name.GetId();
    if (id != 0 && m_remembered[0].id == id) {
      return m_remembered[0].function;
    }
    if (id != 0 && m_remembered[1].id == id) {
      return m_remembered[1].function;
    }
    return id == 0 ? Lookup(name) : LookupAndRemember(name);
  }
  // Adds the function without handlers when absent.
  VariantListSignal& FindOrAdd(const NameKey& name);
  // Where the functions kept inside the table end.
  const void* InlineEnd() const { return m_functions.InlinePlaces() + kInlineFunctions; }
  // Fetches the remembered answers, for code about to look a name up again.
  void PrefetchRemembered() const { PrefetchBytes(&m_remembered, sizeof(m_remembered)); }
  // Fetches the handlers of the functions kept inside the table, for code about to call them.
  void PrefetchHandlers() const {
    const VariantListSignal* functions = m_functions.InlinePlaces();
    for (size_t index = 0, count = m_functions.InlineInUse(); index < count; ++index) {
      functions[index].PrefetchHandlers();
    }
  }

private:
  // The names lie in the entries, which only a lookup reads, so that the functions that a walk
  // through the tree calls lie together.
  struct Entry {
    size_t hash = 0;
    VariantListSignal* function = nullptr;  // null: an empty entry
    std::string name;
  };

  // An interned name's id with what Find answered.
  struct Remembered {
    uint32_t id = 0;
    VariantListSignal* function = nullptr;
  };

  VariantListSignal* Lookup(const NameKey& name) const;
  VariantListSignal* LookupAndRemember(const NameKey& name) const;
  // The index of the entry that holds the name, or else of the empty entry where it would go.
  // The table must not be empty.
  size_t IndexFor(const NameKey& name) const;
  void Grow();

  // An entity's "OnDelete" and the functions that the tree delivers to it as a rule fit here.
  static constexpr size_t kInlineFunctions = 4;

  // Read by the walks through the tree first, the table of names last. The latest first;
  // forgotten whenever a function is added.
  mutable std::array<Remembered, 2> m_remembered;
  PlacePool<VariantListSignal, kInlineFunctions> m_functions;
  // A power of two in size, never more than half full, so that every probe ends.
  std::vector<Entry> m_entries;
  size_t m_count = 0;
};
