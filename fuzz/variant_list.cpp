// Fuzzes the VariantList byte encoding that game packets carry.
#include <cstddef>
#include <cstdint>

#include "core/VariantList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VariantList list;
  size_t consumed = 0;
  if (list.ReadFromBytes(data, size, consumed) && consumed > size) {
    __builtin_trap();
  }
  for (int i = 0; i < VariantList::kSize; ++i) {
    list[i].ToText();
  }
  return 0;
}
