#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Readers of the purchase service's JSON texts, which come from a shipped file and from the
// network. Each takes the text's length and never throws. A text that is not a JSON array, that
// holds a zero byte, or that is larger or nested deeper than the limits below, is refused whole
// (false, the output untouched, the reason in error); in an array, an entry that is not an object
// whose fields named below are all strings is skipped and counted.

// Texts larger than this are refused before they are parsed, so that no text holds a frame; a
// real list is a few KB.
constexpr size_t kStoreTextSizeLimit = 64 * 1024;
// The most arrays and objects open at once (a list of flat entries needs two).
constexpr size_t kStoreTextDepthLimit = 16;

// The most bytes of a text file these readers take, whatever its first bytes. An UnpackLimit
// (file/UnpackLimit.h) for the shipped file.
uint64_t StoreTextMostBytes(const uint8_t* head, size_t size);

// Currency ISO code -> display format, in which the first "%s" stands for the price text.
using CurrencyFormats = std::map<std::string, std::string>;

struct ProductPrice {
  std::string price;     // as shown, "0.99"
  std::string currency;  // ISO code, "USD"

  bool operator==(const ProductPrice& other) const {
    return price == other.price && currency == other.currency;
  }
  bool operator!=(const ProductPrice& other) const { return !(*this == other); }
};
// Product id -> its price.
using ProductPrices = std::map<std::string, ProductPrice>;

// "interface/currencies.json": [{"code": "USD", "format": "$%s"}, ...]. Each entry sets the
// format of its code; a later entry with the same code replaces an earlier one.
bool ReadCurrencyFormats(const char* text, size_t size, CurrencyFormats& formats, size_t& skipped,
                         std::string& error);

// A product list: [{"id": ..., "price": ..., "currency_iso": ...}, ...] (other keys are not
// read). Each entry sets the price of its id, replacing an older one; ids it does not name keep
// theirs.
bool ReadProductList(const char* text, size_t size, ProductPrices& products, size_t& skipped,
                     std::string& error);
