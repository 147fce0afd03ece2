// Fuzzes the reader of "interface/currencies.json" with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/StoreDataReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CurrencyFormats before{{"USD", "$%s"}};
  CurrencyFormats formats = before;
  size_t skipped = 0;
  std::string error;
  const bool read = ReadCurrencyFormats(reinterpret_cast<const char*>(data), size, formats, skipped, error);
  // A refused text changes nothing and says why.
  if (!read && (formats != before || error.empty())) {
    __builtin_trap();
  }
  return 0;
}
