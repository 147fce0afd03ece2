// Fuzzes the checked serialisers: the first byte chooses a sequence of records, the rest is
// the buffer they are read from. Whatever was read must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Serializers.h"

namespace {

// One value read from the buffer and written back; kind chooses the checked serialiser.
struct Record {
  int kind;  // 0 text, 1 scrambled text, 2 four bytes
  std::string text;
  uint32_t number = 0;
};

constexpr char kKey[] = "fuzzkey";

// Reads when write is false, writes when true. keyStart goes to the scrambled string, so each
// record must be read and written with the same index i.
bool Serialize(Record& record, uint8_t* buffer, int32_t size, int32_t& position, bool write, int keyStart) {
  switch (record.kind) {
    case 0: return SerializeString16Checked(record.text, buffer, size, position, write);
    case 1: return SerializeXorString16Checked(record.text, buffer, size, position, write, keyStart, kKey);
    default: return SerializeBytesChecked(&record.number, buffer, size, 4, position, write);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const uint8_t plan = data[0];
  std::vector<uint8_t> input(data + 1, data + size);
  const int32_t inputSize = static_cast<int32_t>(input.size());

  std::vector<Record> records;
  int32_t position = 0;
  // At most 64 records are read, stopping at the first refused one.
  for (int i = 0; i < 64; ++i) {
    Record record;
    // Two bits of plan per record, repeating every four records. For plan 0x1B the kinds are 3, 2,
    // 1, 0, and the 3 becomes text.
    record.kind = (plan >> (i % 4 * 2)) & 3;
    // Folding 3 into plain text makes text twice as likely as the other kinds.
    record.kind = record.kind == 3 ? 0 : record.kind;
    const int32_t before = position;
    if (!Serialize(record, input.data(), inputSize, position, false, i)) {
      // A refused read must leave position where it was.
      if (position != before) {
        __builtin_trap();
      }
      break;
    }
    // A successful read must advance, and never past the buffer's end.
    if (position <= before || position > inputSize) {
      __builtin_trap();
    }
    records.push_back(record);
  }

  // A pass without a buffer must add up to exactly the bytes that were read.
  int32_t sized = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    Serialize(records[i], nullptr, 0, sized, true, static_cast<int>(i));
  }
  if (sized != position) {
    __builtin_trap();
  }
  std::vector<uint8_t> output(static_cast<size_t>(sized));
  int32_t written = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!Serialize(records[i], output.data(), sized, written, true, static_cast<int>(i))) {
      __builtin_trap();
    }
  }
  // The writing pass fills the buffer exactly, and its bytes equal the part of the input that was
  // read.
  if (written != sized || (sized > 0 && std::memcmp(output.data(), input.data(), output.size()) != 0)) {
    __builtin_trap();
  }
  return 0;
}
