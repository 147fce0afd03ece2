#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/FunctionTable.h"
#include "core/NameKey.h"
#include "core/Prefetch.h"
#include "core/VariableTable.h"
#include "core/Variant.h"

// A name-keyed store of variables (owned Variants) and functions (owned VariantListSignals).
// Names are created on first use, so both sides of a name never need to agree on who makes
// it. The two sets of names are independent.
class VariantDB {
public:
  VariantDB() = default;
  VariantDB(const VariantDB&) = delete;
  VariantDB& operator=(const VariantDB&) = delete;
  ~VariantDB();

  // The named variable, created unset when absent. Never null.
  Variant* VarByName(const std::string& name);
  // The named variable, or null; creates nothing.
  Variant* FindVar(const std::string& name);
  // As FindVar for an interned name (NameKey::Interned). The answer for the last name asked for is
  // remembered until a variable is added or removed, so a walk that asks every entity for the same
  // variable every frame looks nothing up.
  Variant* FindVarRemembered(const NameKey& name);
  // The named variable; when absent, a copy of the default is stored without firing.
  Variant* VarByNameOrDefault(const std::string& name, const Variant& defaultValue);
  // Returns how many were removed (0 or 1). A pointer kept to a removed variable must not be
  // used again; see VarsRemovedCount.
  int RemoveVarByName(const std::string& name);
  // Removes every variable whose name begins with the prefix (an empty prefix removes all).
  int RemoveVarsByPrefix(const std::string& prefix);
  // How many variables were removed so far: a pointer to a variable is still good while the
  // count has not changed since the pointer was taken.
  uint32_t VarsRemovedCount() const { return m_variables.RemovalCount(); }

  // The named function, created without handlers when absent. Never null.
  VariantListSignal* FunctionByName(const NameKey& name) { return &m_functions.FindOrAdd(name); }
  VariantListSignal* FindFunction(const NameKey& name) const { return m_functions.Find(name); }
  // A handler may destroy this store (an entity that deletes itself from its own "OnDelete"):
  // the call then goes on with the handlers still connected, those of the dead owner's
  // components having ended with them.
  // Fires the named function, created without handlers when absent.
  void CallFunction(const NameKey& name, VariantList* arguments) { (*FunctionByName(name))(arguments); }
  // Fires the named function when it exists; never creates it.
  void CallFunctionIfPresent(const NameKey& name, VariantList* arguments) {
    if (VariantListSignal* function = FindFunction(name)) {
      (*function)(arguments);
    }
  }

  // For a walk through the tree about to reach the store's owner, in two steps, the second made
  // once the first has arrived: PrefetchHead fetches the store's remembered lookups, its first
  // functions and the count of its first variables (reading nothing), PrefetchVariableCount only
  // that count; PrefetchVariables and PrefetchHandlers read them and fetch its first variables,
  // and the handlers of its first functions.
  void PrefetchHead() const {
    PrefetchBetween(this, m_functions.InlineEnd());
    PrefetchVariableCount();
  }
  void PrefetchVariableCount() const { PrefetchBetween(&m_variables, m_variables.InlineVariables()); }
  void PrefetchVariables() const { m_variables.Prefetch(); }
  // Fetches what FindFunction reads of a name asked for before.
  void PrefetchFunctionLookup() const { m_functions.PrefetchRemembered(); }
  void PrefetchHandlers() const { m_functions.PrefetchHandlers(); }

  // Enumeration of the variables in no particular order; one enumeration at a time, and the
  // store must not change meanwhile. At the end NextVarAtCursor returns null and rewinds.
  void RewindVarCursor();
  Variant* NextVarAtCursor(std::string& name);

  // The settings file ("save.dat"), little-endian:
  //   version u32 = 1, then records back to back, then an end marker u32 = 0.
  //   record: kind u32 (the VariantKind number), name length u32, name bytes, value:
  //     text: length u32 + bytes; the fixed kinds: their VariantKindSize bytes.
  // Loading assigns into the variables (firing each once); names the file lacks keep their
  // values. Load, LoadFile and Save reach the disk, so the file layer defines them
  // (file/VariantDBFile.cpp).

  // Loads the file from the save folder (inSaveFolder) or from the path as given.
  bool Load(const std::string& fileName, bool* fileFound, bool inSaveFolder);
  // A missing file is no error: returns true and clears *fileFound (when given). Otherwise as
  // LoadFromMemory, logging what went wrong. A file that is there but cannot be read (other than
  // an empty one) is moved aside to path + ".bad", replacing an older one, so that the next save
  // does not destroy it; that is logged too.
  bool LoadFile(const std::string& path, bool* fileFound);
  // False for empty data, a wrong version or a record that runs past the end; the records read
  // before the fault stay applied. Never reads past size.
  bool LoadFromMemory(const void* data, size_t size);

  // Every variable that has a value, as a file image.
  std::vector<uint8_t> SaveToMemory() const;
  // Writes the file image beside the target and replaces the target only when complete, so a
  // failed save leaves the old file whole. Reports "Unable to save data" and returns false on
  // any failure. A variable holding an empty text is not saved (logged as one without a value),
  // so a text setting cleared to "" comes back at its default on the next run.
  bool Save(const std::string& fileName, bool inSaveFolder) const;

private:
  // What the walks through the tree read of every entity first: the remembered answers, then the
  // functions, then the variables.
  // What FindVarRemembered last answered, for the name of this id (0: nothing).
  uint32_t m_rememberedVarId = 0;
  Variant* m_rememberedVar = nullptr;
  FunctionTable m_functions;
  VariableTable m_variables;
  VariableTable::Map::iterator m_cursor = m_variables.begin();
};
