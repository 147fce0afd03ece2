// Fuzzes MVPACK unpacking, which every data file may go through, with a loader's limit that the
// unpacked bytes themselves set: their first four bytes, once there are four, are the most the
// loader can use.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "file/Mvpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t lastSeen = 0;
  uint64_t decided = kUnpackLimitUnknown;
  const UnpackLimit limit = [&](const uint8_t* head, size_t seen) {
    // The judge sees more at each call, and is not asked again once it has decided.
    if (seen < lastSeen || decided != kUnpackLimitUnknown) {
      __builtin_trap();
    }
    lastSeen = seen;
    if (seen >= 4) {
      uint32_t most = 0;
      std::memcpy(&most, head, sizeof most);
      decided = most;
    }
    return decided;
  };
  int32_t unpackedSize = -1;
  const std::unique_ptr<uint8_t[]> unpacked = MvpackUnpack(data, size, &unpackedSize, limit);
  if (unpacked != nullptr && (unpackedSize < 0 || unpacked[static_cast<size_t>(unpackedSize)] != 0)) {
    __builtin_trap();
  }
  if (unpacked != nullptr && decided != kUnpackLimitUnknown &&
      static_cast<uint64_t>(unpackedSize) > decided) {
    __builtin_trap();  // the limit was passed
  }
  return 0;
}
