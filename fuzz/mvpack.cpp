// Fuzzes MVPACK unpacking, which every data file may go through.
#include <cstddef>
#include <cstdint>

#include "file/Mvpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t unpackedSize = -1;
  const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(data, size, &unpackedSize);
  if (unpacked != nullptr && (unpackedSize < 0 || unpacked[static_cast<size_t>(unpackedSize)] != 0)) {
    __builtin_trap();
  }
  return 0;
}
