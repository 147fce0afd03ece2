#include "core/NameKey.h"

#include <string>
#include <unordered_map>

NameKey NameKey::Interned(std::string_view text) {
  // Main thread only, as every store that takes the keys; names are never forgotten.
  static std::unordered_map<std::string, uint32_t> ids;
  NameKey key(text);
  key.m_id = ids.emplace(std::string(text), static_cast<uint32_t>(ids.size() + 1)).first->second;
  return key;
}
