#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A name together with its hash. Lookups by name take one, made on the spot from a literal or a
// std::string (no copy of the text, no allocation); a caller that fires the same name on many
// stores every frame makes it once. It views the text it was made from, which must outlive it.
class NameKey {
public:
  // Implicit, so that every lookup by name also takes a literal or a std::string.
  NameKey(const char* text) : NameKey(std::string_view(text)) {}
  NameKey(const std::string& text) : NameKey(std::string_view(text)) {}
  NameKey(std::string_view text) : m_text(text), m_hash(std::hash<std::string_view>()(text)) {}

  // The key with the name's process-wide number, which lets a store remember where it found the
  // name (see FunctionTable): for a name looked up on many stores again and again, every frame.
  static NameKey Interned(std::string_view text);

  std::string_view GetText() const { return m_text; }
  size_t GetHash() const { return m_hash; }
  // Above 0, and equal for equal texts, when made by Interned; else 0.
  uint32_t GetId() const { return m_id; }

private:
  std::string_view m_text;
  size_t m_hash;
  uint32_t m_id = 0;
};
