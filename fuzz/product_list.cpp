// Fuzzes the reader of the purchase service's product lists with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/StoreDataReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ProductPrices before{{"mv_quarn_gem_bag", {"0.99", "USD"}}};
  ProductPrices products = before;
  size_t skipped = 0;
  std::string error;
  const bool read = ReadProductList(reinterpret_cast<const char*>(data), size, products, skipped, error);
  // A refused list changes nothing and says why; a read one keeps every id it does not name.
  if ((!read && (products != before || error.empty())) || products.count("mv_quarn_gem_bag") == 0) {
    __builtin_trap();
  }
  return 0;
}
