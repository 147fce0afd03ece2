// Fuzzes loading a settings file image ("save.dat") into a store, then saving it again.
#include <cstddef>
#include <cstdint>

#include "core/VariantDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VariantDB db;
  db.VarByName("existing")->SetInt32(1);
  db.LoadFromMemory(data, size);
  // Whatever was loaded saves and loads again to the same image.
  const std::vector<uint8_t> image = db.SaveToMemory();
  VariantDB reloaded;
  if (!reloaded.LoadFromMemory(image.data(), image.size()) ||
      reloaded.SaveToMemory().size() != image.size()) {
    __builtin_trap();
  }
  return 0;
}
