#include "store/StoreDataReaders.h"

#include <array>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace {

template <size_t N>
using FieldNames = std::array<const char*, N>;
template <size_t N>
using FieldValues = std::array<const std::string*, N>;

// Fills values with the entry's fields; false unless the entry is an object and all are strings.
template <size_t N>
bool ReadStringFields(const nlohmann::json& entry, const FieldNames<N>& names, FieldValues<N>& values) {
  if (!entry.is_object()) {
    return false;
  }
  for (size_t i = 0; i < N; ++i) {
    const auto field = entry.find(names[i]);
    if (field == entry.end() || !field->is_string()) {
      return false;
    }
    values[i] = field->template get_ptr<const std::string*>();
  }
  return true;
}

// Whether arrays and objects, outside strings, are never open more than limit at once.
bool NestsAtMost(const char* text, size_t size, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, which may be a quote
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// Hands take() the string fields of each well-formed entry of the array, in order.
template <size_t N, typename Take>
bool ReadEntries(const char* text, size_t size, const FieldNames<N>& names, Take take, size_t& skipped,
                 std::string& error) {
  skipped = 0;
  // Checked before parsing, which takes time and memory in proportion.
  if (size > kStoreTextSizeLimit) {
    error = "larger than " + std::to_string(kStoreTextSizeLimit) + " bytes";
    return false;
  }
  if (!NestsAtMost(text, size, kStoreTextDepthLimit)) {
    error = "nested deeper than " + std::to_string(kStoreTextDepthLimit) + " levels";
    return false;
  }
  // The parser would take a zero byte for the end of the text.
  if (size != 0 && std::memchr(text, 0, size) != nullptr) {
    error = "holds a zero byte";
    return false;
  }
  const nlohmann::json document = nlohmann::json::parse(text, text + size, nullptr, false);
  if (document.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!document.is_array()) {
    error = "not a JSON array";
    return false;
  }
  for (const nlohmann::json& entry : document) {
    FieldValues<N> values{};
    if (ReadStringFields(entry, names, values)) {
      take(values);
    } else {
      ++skipped;
    }
  }
  return true;
}

}  // namespace

uint64_t StoreTextMostBytes(const uint8_t*, size_t) { return kStoreTextSizeLimit; }

bool ReadCurrencyFormats(const char* text, size_t size, CurrencyFormats& formats, size_t& skipped,
                         std::string& error) {
  return ReadEntries<2>(
      text, size, {"code", "format"}, [&formats](const FieldValues<2>& v) { formats[*v[0]] = *v[1]; },
      skipped, error);
}

bool ReadProductList(const char* text, size_t size, ProductPrices& products, size_t& skipped,
                     std::string& error) {
  return ReadEntries<3>(
      text, size, {"id", "price", "currency_iso"},
      [&products](const FieldValues<3>& v) {
        products[*v[0]] = {*v[1], *v[2]};
      },
      skipped, error);
}
