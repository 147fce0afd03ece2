// Fuzzes emoticon table parsing, then replacement in a text: the first half of the input is
// the table, the second the text. Inputs are kept short: codes may hold other names'
// alternatives, so each name can multiply the text, and a long table would only measure that.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/EmoticonTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 160) {
    return 0;
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t half = input.size() / 2;
  EmoticonTable table;
  table.Parse(input.substr(0, half));
  const std::string text = input.substr(half);
  table.ReplaceInText(text, true);
  table.ReplaceInText(text, false);
  table.RemoveDisabled(text);
  return 0;
}
