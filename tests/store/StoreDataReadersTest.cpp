/*
 * Tests ReadProductList and ReadCurrencyFormats against a table of inputs. Each case starts from a
 * map holding one product, "kept", so the expected text shows both that a successful read merges
 * into what is there and that a failed read leaves the map as it was. A failure must also fill the
 * error text, and a success must set the count of skipped entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/StoreDataReaders.h"

namespace {

std::string Product(const std::string& id, const std::string& price) {
  // Ids and prices go in unescaped, so a case can pass JSON escapes and other raw text through
  // them.
  return R"({"id": ")" + id + R"(", "price": ")" + price + R"(", "currency_iso": "USD"})";
}

// Every price as "id=price currency;".
std::string Describe(const ProductPrices& products) {
  std::string text;
  for (const auto& [id, product] : products) {
    text += id + "=" + product.price + " " + product.currency + ";";
  }
  return text;
}

}  // namespace

TEST(StoreDataReaders, ProductLists) {
  struct Case {
    const char* name;
    std::string text;
    bool read;
    size_t skipped;
    std::string products;  // after the read, starting from "kept=1 USD;"
  };
  const std::string kept = "kept=1 USD;";
  // nested(3) is "[[[]]]": depth levels of empty arrays.
  const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // A list of exactly the given size: one product, then blanks.
  const auto sized = [](size_t size) {
    const std::string list = "[" + Product("a", "1") + "]";
    // The blanks follow the closing bracket, so a successful read also shows that trailing
    // whitespace is allowed.
    return list + std::string(size - list.size(), ' ');
  };
  // The id holds 1000 opening brackets, an escaped quote and a brace; only brackets outside texts
  // may count toward the depth limit.
  const std::string bracketsInText = "[" + Product(std::string(1000, '[') + "\\\"{", "1") + "]";
  // With its outer array, "nested as deeply as allowed" reaches kStoreTextDepthLimit levels and
  // skips its one non-object entry, and one level more fails. The texts with zero bytes are built
  // with explicit lengths, because a plain literal's copy would end at the first zero.
  const Case cases[] = {
      {"empty array", "[]", true, 0, kept},
      {"one product", "[" + Product("a", "0.99") + "]", true, 0, "a=0.99 USD;" + kept},
      {"replaces an older price", "[" + Product("kept", "2") + "]", true, 0, "kept=2 USD;"},
      {"the later of two entries", "[" + Product("a", "1") + "," + Product("a", "2") + "]", true, 0,
       "a=2 USD;" + kept},
      {"other keys are not read", R"([{"id": "a", "price": "1", "currency_iso": "EUR", "tier": 5}])", true, 0,
       "a=1 EUR;" + kept},
      {"entries that are not objects", R"([1, null, "x", [], true])", true, 5, kept},
      {"missing fields", R"([{"id": "a", "price": "1"}, {}])", true, 2, kept},
      {"fields that are not text", R"([{"id": 5, "price": "1", "currency_iso": "USD"},
                                       {"id": "b", "price": 0.99, "currency_iso": "USD"}])",
       true, 2, kept},
      {"a bad entry beside a good one", "[7, " + Product("a", "1") + "]", true, 1, "a=1 USD;" + kept},
      {"nested as deeply as allowed", "[" + nested(kStoreTextDepthLimit - 1) + "]", true, 1, kept},
      {"nested too deeply", "[" + nested(kStoreTextDepthLimit) + "]", false, 0, kept},
      {"nested very deeply", nested(100000), false, 0, kept},
      {"brackets inside texts do not nest", bracketsInText, true, 0,
       std::string(1000, '[') + "\"{=1 USD;" + kept},
      {"as large as allowed", sized(kStoreTextSizeLimit), true, 0, "a=1 USD;" + kept},
      {"one byte too large", sized(kStoreTextSizeLimit + 1), false, 0, kept},
      {"a huge price", "[" + Product("a", std::string(10 << 20, '9')) + "]", false, 0, kept},
      {"nothing", "", false, 0, kept},
      {"an object", "{" + Product("a", "1").substr(1), false, 0, kept},
      {"a text", R"("[]")", false, 0, kept},
      {"cut short", "[" + Product("a", "1").substr(0, 20), false, 0, kept},
      {"opened deeply, never closed", std::string(100000, '['), false, 0, kept},
      {"a trailing comma", "[" + Product("a", "1") + ",]", false, 0, kept},
      {"a comment", "// prices\n[]", false, 0, kept},
      {"bytes after the array", "[] x", false, 0, kept},
      {"a zero byte inside", std::string("[]\0[]", 5), false, 0, kept},
      {"not UTF-8", "[" + Product("a\xff", "1") + "]", false, 0, kept},
      {"an escaped zero in an id", "[" + Product("a\\u0000b", "1") + "]", true, 0,
       std::string("a\0b=1 USD;", 10) + kept},
  };
  for (const Case& c : cases) {
    ProductPrices products{{"kept", {"1", "USD"}}};
    // Any value but an expected one: a read that reports success must overwrite it.
    size_t skipped = 99;
    std::string error;
    EXPECT_EQ(ReadProductList(c.text.data(), c.text.size(), products, skipped, error), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(skipped, c.skipped) << c.name;
    } else {
      EXPECT_FALSE(error.empty()) << c.name;
    }
    EXPECT_EQ(Describe(products), c.products) << c.name;
  }
}

TEST(StoreDataReaders, OnlyTheGivenLengthIsRead) {
  const std::string text = "[]]]";
  ProductPrices products;
  size_t skipped = 0;
  std::string error;
  // Only the first two bytes, "[]", are read; one byte, "[", is cut short; a null pointer with
  // length 0 is an empty text and fails.
  EXPECT_TRUE(ReadProductList(text.data(), 2, products, skipped, error));
  EXPECT_FALSE(ReadProductList(text.data(), 1, products, skipped, error));
  EXPECT_FALSE(ReadProductList(nullptr, 0, products, skipped, error));
}

TEST(StoreDataReaders, CurrencyFormats) {
  // Two entries lack a field and are skipped; the second USD replaces the first, and the JPY
  // format already in the map survives.
  const std::string text = R"([{"code": "USD", "format": "$%s"}, {"code": "EUR", "format": "%s €"},
                               {"code": "USD", "format": "US$%s"}, {"code": "GBP"}, {"format": "%s"}])";
  CurrencyFormats formats{{"JPY", "¥%s"}};
  size_t skipped = 0;
  std::string error;
  ASSERT_TRUE(ReadCurrencyFormats(text.data(), text.size(), formats, skipped, error));
  EXPECT_EQ(skipped, 2u);
  EXPECT_EQ(formats, (CurrencyFormats{{"EUR", "%s €"}, {"JPY", "¥%s"}, {"USD", "US$%s"}}));
  // An object instead of an array fails and leaves the three formats untouched.
  EXPECT_FALSE(ReadCurrencyFormats("{}", 2, formats, skipped, error));
  EXPECT_EQ(formats.size(), 3u);
}
