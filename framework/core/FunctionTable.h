#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/NameKey.h"
#include "core/Signals.h"

// The named functions of a VariantDB: an open-addressing hash table from name to signal, so
// that a lookup reads one short array and compares a stored hash before any text. Functions are
// never removed; each keeps its address for the table's life, however the table grows.
class FunctionTable {
public:
  FunctionTable() = default;
  FunctionTable(const FunctionTable&) = delete;
  FunctionTable& operator=(const FunctionTable&) = delete;
  ~FunctionTable();

  // Null when absent.
  VariantListSignal* Find(const NameKey& name) const;
  // Adds the function without handlers when absent.
  VariantListSignal& FindOrAdd(const NameKey& name);

private:
  struct Function {
    explicit Function(std::string_view functionName) : name(functionName) {}
    std::string name;
    VariantListSignal signal;
  };
  struct Entry {
    size_t hash = 0;
    std::unique_ptr<Function> function;  // null: an empty entry
  };

  // The index of the entry that holds the name, or else of the empty entry where it would go.
  // The table must not be empty.
  size_t IndexFor(const NameKey& name) const;
  void Grow();

  // A power of two in size, never more than half full, so that every probe ends.
  std::vector<Entry> m_entries;
  size_t m_count = 0;
};
