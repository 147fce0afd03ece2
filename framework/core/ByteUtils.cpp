#include "core/ByteUtils.h"

namespace {

// The sum is kept in uint32_t, so it wraps mod 2^32. The key is reinterpreted as unsigned, so a
// key of -1 adds 0xFFFFFFFF, which takes one off each term.
uint32_t ScrambledChecksum(const uint8_t* buffer, uint32_t count, int32_t key) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    sum += buffer[i] + static_cast<uint32_t>(key) + i;
  }
  return sum;
}

}  // namespace

// Both scrambling directions take this checksum over the scrambled bytes: ScrambleBytes after
// changing them, UnscrambleBytes before.
uint32_t HashBytes(const void* data, int32_t length) {
  if (data == nullptr) {
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t hash = 0x55555555;
  for (int32_t i = 0; i < length; ++i) {
    // Rotates left by 5: the shift by 27 brings the top five bits down to bits 0 to 4.
    hash = ((hash << 5) | (hash >> 27)) + bytes[i];
  }
  return hash;
}

std::string BytesToHexText(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    // The high nibble comes first, so byte 0x3C gives "3C".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

int32_t ScrambleBytes(uint8_t* buffer, uint32_t count, int32_t key) {
  for (uint32_t i = 0; i < count; ++i) {
    // The uint8_t cast keeps the result mod 256. Byte 250 at i 3 with key 4 becomes 259 mod 256,
    // which is 3.
    buffer[i] = static_cast<uint8_t>(buffer[i] + i + 2 + static_cast<uint32_t>(key));
  }
  return static_cast<int32_t>(ScrambledChecksum(buffer, count, key));
}

int32_t UnscrambleBytes(uint8_t* buffer, uint32_t count, int32_t key) {
  const uint32_t checksum = ScrambledChecksum(buffer, count, key);
  for (uint32_t i = 0; i < count; ++i) {
    // Subtracting the same i + 2 + key undoes the wrap. Byte 3 at i 3 with key 4 gives back 250.
    buffer[i] = static_cast<uint8_t>(buffer[i] - i - static_cast<uint32_t>(key) - 2);
  }
  return static_cast<int32_t>(checksum);
}
