/*
 * Maps names to signals by open addressing with linear probing. Each entry holds the hash, the
 * name and a pointer to a signal constructed in storage taken from m_functions, so growing moves
 * entries but never signals. Find answers from the remembered pair or probes; FindOrAdd grows the
 * table before it passes half full.
 */
#include "core/FunctionTable.h"

#include <utility>

namespace {

constexpr size_t kFirstCapacity = 4;

}  // namespace

void FunctionTable::Clear() {
  // Emptied before the functions die, and again until none is left: a handler's end may run code
  // that looks up or adds functions here.
  while (m_count != 0) {
    // A remembered pointer would outlive the signal it names.
    m_remembered = {};
    std::vector<Entry> dying;
    dying.swap(m_entries);
    m_count = 0;
    for (Entry& entry : dying) {
      if (entry.function != nullptr) {
        entry.function->~VariantListSignal();
        m_functions.GiveBack(entry.function);
      }
    }
  }
}

size_t FunctionTable::IndexFor(const NameKey& name) const {
  // The size is a power of two, so masking wraps the probe back to the start.
  const size_t mask = m_entries.size() - 1;
  for (size_t index = name.GetHash() & mask;; index = (index + 1) & mask) {
    const Entry& entry = m_entries[index];
    if (entry.function == nullptr || (entry.hash == name.GetHash() && entry.name == name.GetText())) {
      return index;
    }
  }
}

VariantListSignal* FunctionTable::LookupAndRemember(const NameKey& name) const {
  VariantListSignal* function = Lookup(name);
  m_remembered[1] = m_remembered[0];
  m_remembered[0] = {name.GetId(), function};
  return function;
}

VariantListSignal* FunctionTable::Lookup(const NameKey& name) const {
  if (m_entries.empty()) {
    return nullptr;
  }
  const Entry& entry = m_entries[IndexFor(name)];
  return entry.function;
}

VariantListSignal& FunctionTable::FindOrAdd(const NameKey& name) {
  if (VariantListSignal* found = Find(name)) {
    return *found;
  }
  // What was remembered absent may be this one.
  m_remembered = {};
  // Grows before the add would leave the table more than half full: at size 4 with 2 functions, (2
  // + 1) * 2 = 6 > 4 gives size 8. An empty table becomes kFirstCapacity.
  if ((m_count + 1) * 2 > m_entries.size()) {
    Grow();
  }
  Entry& entry = m_entries[IndexFor(name)];
  entry.hash = name.GetHash();
  entry.name = name.GetText();
  entry.function = new (m_functions.Take()) VariantListSignal();
  ++m_count;
  return *entry.function;
}

void FunctionTable::Grow() {
  // Builds the larger vector and swaps, so old ends up holding the previous entries. Names are
  // unique, so each entry goes to the first empty slot from its stored hash without comparing
  // text.
  std::vector<Entry> old(m_entries.empty() ? kFirstCapacity : m_entries.size() * 2);
  old.swap(m_entries);
  const size_t mask = m_entries.size() - 1;
  for (Entry& moving : old) {
    if (moving.function == nullptr) {
      continue;
    }
    size_t index = moving.hash & mask;
    while (m_entries[index].function != nullptr) {
      index = (index + 1) & mask;
    }
    m_entries[index] = std::move(moving);
  }
}
