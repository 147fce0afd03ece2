/*
 * Implements the variable side of VariantDB: lookup, creation, removal, one enumeration cursor and
 * the settings-file image. Every add or removal clears m_rememberedVarId, so FindVarRemembered
 * looks up again instead of handing back a stale pointer. Adds and bulk removals also move the
 * cursor back to the beginning. LoadFromMemory reads records with a ByteReader and applies each
 * one through VarByName, which creates unknown names on first use. SaveToMemory lets each Variant
 * append its own record and then closes the image with the end marker.
 */
#include "core/VariantDB.h"

#include <cstring>

#include "core/ByteReader.h"
#include "core/VariantList.h"

namespace {

// Written as the first u32 of the image. LoadFromMemory compares only the first byte against it.
constexpr uint32_t kFileVersion = 1;

}  // namespace

// Zeroing the remembered id keeps FindVarRemembered from returning a pointer into the emptied
// table.
VariantDB::~VariantDB() {
  // Emptied before anything is torn down: the ends of handlers and listeners may still look here.
  m_rememberedVarId = 0;
  m_variables.Clear();
  m_functions.Clear();
}

Variant* VariantDB::VarByName(const std::string& name) { return VarByNameOrDefault(name, Variant()); }

Variant* VariantDB::FindVar(const std::string& name) {
  const auto found = m_variables.find(name);
  return found == m_variables.end() ? nullptr : found->second;
}

// An id of 0 is never trusted, so such names are looked up every time. Asking twice for id 5, with
// no add or removal in between, does one lookup.
Variant* VariantDB::FindVarRemembered(const NameKey& name) {
  if (name.GetId() == 0 || name.GetId() != m_rememberedVarId) {
    m_rememberedVar = FindVar(std::string(name.GetText()));
    m_rememberedVarId = name.GetId();
  }
  return m_rememberedVar;
}

// A found variable keeps its own kind and value and the default is ignored; only a new entry takes
// the default.
Variant* VariantDB::VarByNameOrDefault(const std::string& name, const Variant& defaultValue) {
  const auto found = m_variables.find(name);
  if (found != m_variables.end()) {
    return found->second;
  }
  Variant* variable = m_variables.Add(name, defaultValue);
  // Inserting may rehash, which invalidates the cursor.
  m_cursor = m_variables.begin();
  m_rememberedVarId = 0;
  return variable;
}

int VariantDB::RemoveVarByName(const std::string& name) {
  const auto found = m_variables.find(name);
  if (found == m_variables.end()) {
    return 0;
  }
  // Stepping past the entry being erased keeps an enumeration under way from landing on it.
  if (found == m_cursor) {
    ++m_cursor;
  }
  m_rememberedVarId = 0;
  m_variables.Erase(found);
  return 1;
}

int VariantDB::RemoveVarsByPrefix(const std::string& prefix) {
  int removed = 0;
  for (auto it = m_variables.begin(); it != m_variables.end();) {
    // compare is 0 only when the name starts with the prefix; a name shorter than the prefix
    // compares over its whole length and fails.
    if (it->first.compare(0, prefix.size(), prefix) == 0) {
      it = m_variables.Erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  m_cursor = m_variables.begin();
  m_rememberedVarId = 0;
  return removed;
}

void VariantDB::RewindVarCursor() { m_cursor = m_variables.begin(); }

// The name is written only when a variable is returned; on null it keeps what it held.
Variant* VariantDB::NextVarAtCursor(std::string& name) {
  if (m_cursor == m_variables.end()) {
    m_cursor = m_variables.begin();
    return nullptr;
  }
  name = m_cursor->first;
  Variant* variable = m_cursor->second;
  ++m_cursor;
  return variable;
}

bool VariantDB::LoadFromMemory(const void* data, size_t size) {
  // Only the first byte is checked, which is the version word's low byte in the little-endian
  // layout.
  if (size == 0 || static_cast<const uint8_t*>(data)[0] != kFileVersion) {
    return false;
  }
  ByteReader reader(data, size);
  if (!reader.Skip(4)) {
    return true;  // a version word cut short: a file without records
  }
  while (!reader.AtEnd()) {
    uint32_t kindWord = 0;
    if (!reader.ReadU32(kindWord)) {
      return false;
    }
    // Only the low byte names the kind.
    const uint32_t kind = kindWord & 0xFF;
    // Kind 0 is the end marker: loading stops there with success and ignores any bytes after it.
    if (kind == VARIANT_UNSET) {
      return true;
    }
    uint32_t nameLength = 0;
    std::string name;
    // The AtEnd checks reject a record that stops right after its name length or its name, so a
    // value or a following record must come next.
    if (!reader.ReadU32(nameLength) || reader.AtEnd() || !reader.ReadText(name, nameLength) ||
        reader.AtEnd()) {
      return false;
    }
    if (kind == VARIANT_TEXT) {
      uint32_t textLength = 0;
      std::string text;
      if (!reader.ReadU32(textLength) || reader.AtEnd() || !reader.ReadText(text, textLength)) {
        return false;
      }
      VarByName(name)->SetText(text);
    } else if (const uint32_t valueSize = VariantKindSize(kind); valueSize > 0) {
      // Sixteen bytes: the size of the Variant's value union and of a Rect, the largest packet
      // payload listed.
      uint8_t value[16];
      if (!reader.ReadRaw(value, valueSize)) {
        return false;
      }
      VarByName(name)->SetFromBytes(kind, value);
    }
    // Pointer kinds and unknown numbers carry no value: reading goes on after the name.
  }
  return true;
}

std::vector<uint8_t> VariantDB::SaveToMemory() const {
  std::vector<uint8_t> image(4);
  std::memcpy(image.data(), &kFileVersion, 4);
  for (const auto& [name, variable] : m_variables) {
    variable->WriteSaveRecord(image, name);
  }
  // Four zero bytes, which LoadFromMemory reads back as an unset kind and stops on.
  image.resize(image.size() + 4);  // the end marker, 0
  return image;
}
