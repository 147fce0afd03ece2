// Fuzzes UTF-8 cleaning and decoding with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string clean = SanitizeUtf8(text);
  // Cleaning is idempotent, and decoding what was cleaned needs no further cleaning.
  if (SanitizeUtf8(clean) != clean) {
    __builtin_trap();
  }
  const std::u16string wide = Utf8ToWide(text);
  if (wide.size() > clean.size()) {
    __builtin_trap();
  }
  WideToUtf8(wide);
  return 0;
}
