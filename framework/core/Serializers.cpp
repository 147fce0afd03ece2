/*
 * Implements the record readers and writers on two helpers: Text16 for both text layouts,
 * scrambled or not, and Bytes for raw copies. Each public form picks a Room and calls a helper.
 * The room is unlimited for the plain forms and is the bytes left after the position for the
 * Checked ones. A helper checks the room only when there is a buffer. A helper that fails leaves
 * the text, the variable and the position as they were.
 */
#include "core/Serializers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/ByteReader.h"

namespace {

constexpr size_t kLengthPrefixSize = 2;
constexpr size_t kMaxText16Length = 0xFFFF;

// The room that a buffer has from a position on: unlimited for the plain forms.
struct Room {
  static Room Unlimited() { return Room{SIZE_MAX}; }
  // Zero room for a position outside the buffer, so that every record fails.
  static Room Of(int32_t bufferSize, int32_t position) {
    // A position equal to the size leaves zero room: a zero-byte copy still succeeds, since Bytes
    // returns before checking, but any text fails for want of its 2-byte prefix.
    if (position < 0 || bufferSize < 0 || position > bufferSize) {
      return Room{0};
    }
    return Room{static_cast<size_t>(bufferSize - position)};
  }
  bool Holds(size_t bytes) const { return bytes <= size; }

  size_t size;
};

void StoreLength16(uint8_t* at, uint16_t length) {
  at[0] = static_cast<uint8_t>(length);
  at[1] = static_cast<uint8_t>(length >> 8);
}

// The key as the scrambled texts use it: its length is at least 1, so an empty key XORs with
// its terminator.
struct XorKey {
  // The start is reduced modulo the key length: key "ab" with start 5 begins at index 1.
  XorKey(const char* text, int32_t start) : text(text), length(std::max<size_t>(std::strlen(text), 1)) {
    index = static_cast<size_t>(start) % length;
  }
  uint8_t Next() {
    const uint8_t byte = static_cast<uint8_t>(text[index]);
    index = index + 1 == length ? 0 : index + 1;
    return byte;
  }

  const char* text;
  size_t length;
  size_t index;
};

// The one implementation of both 16-bit text layouts; a null key means no scrambling.
// Returns false, changing nothing, when the record does not fit the room.
bool Text16(std::string& text, uint8_t* buffer, Room room, int32_t& position, bool write, XorKey* key) {
  if (write) {
    // Only the low 16 bits are kept, so in the plain forms a 70,000-byte text is stored as its
    // first 4,464 bytes.
    const uint16_t length = static_cast<uint16_t>(text.size());
    if (buffer != nullptr) {
      if (!room.Holds(kLengthPrefixSize + length)) {
        return false;
      }
      uint8_t* at = buffer + position;
      StoreLength16(at, length);
      at += kLengthPrefixSize;
      for (size_t i = 0; i < length; ++i) {
        at[i] = static_cast<uint8_t>(text[i]) ^ (key != nullptr ? key->Next() : 0);
      }
    }
    // A sizing pass with a null buffer comes straight here, only advancing by the prefix plus the
    // length.
    position += static_cast<int32_t>(kLengthPrefixSize + length);
    return true;
  }
  ByteReader reader(buffer + position, room.size);
  uint16_t length = 0;
  std::string read;
  // The reader is bounded by the room. A short buffer fails here before the text or the position
  // changes, because the text is read into a local first.
  if (!reader.ReadU16(length) || !reader.ReadText(read, length)) {
    return false;
  }
  if (key != nullptr) {
    for (char& c : read) {
      c = static_cast<char>(c ^ key->Next());
    }
  }
  text = std::move(read);
  // The reader has consumed exactly the prefix and the text.
  position += static_cast<int32_t>(reader.Position());
  return true;
}

bool Bytes(void* variable, uint8_t* buffer, Room room, int32_t byteCount, int32_t& position, bool write) {
  if (byteCount == 0) {
    return true;
  }
  if (buffer != nullptr) {
    if (!room.Holds(static_cast<size_t>(byteCount))) {
      return false;
    }
    if (write) {
      std::memcpy(buffer + position, variable, static_cast<size_t>(byteCount));
    } else {
      std::memcpy(variable, buffer + position, static_cast<size_t>(byteCount));
    }
  }
  position += byteCount;
  return true;
}

// What every checked form refuses before it looks at the buffer.
bool CheckedCallIsSound(const uint8_t* buffer, bool write) { return write || buffer != nullptr; }

}  // namespace

uint16_t SerializeString16(std::string& text, uint8_t* buffer, int32_t& position, bool write) {
  Text16(text, buffer, Room::Unlimited(), position, write, nullptr);
  return static_cast<uint16_t>(text.size());
}

void SerializeBytes(void* variable, uint8_t* buffer, int32_t byteCount, int32_t& position, bool write) {
  Bytes(variable, buffer, Room::Unlimited(), byteCount, position, write);
}

int32_t SerializeXorString16(std::string& text, uint8_t* buffer, int32_t& position, bool write,
                             int32_t keyStart, const char* key) {
  // A sizing pass returns before the key is built, so the key is not read and no key index is
  // computed.
  if (write && buffer == nullptr) {
    const int32_t size = static_cast<int32_t>(kLengthPrefixSize + static_cast<uint16_t>(text.size()));
    position += size;
    return size;
  }
  XorKey xorKey(key, keyStart);
  Text16(text, buffer, Room::Unlimited(), position, write, &xorKey);
  // The key index after the last byte: key "abc" from start 1 over a 4-byte text uses indices 1,
  // 2, 0, 1 and ends on 2. An empty text reports 0, not the start.
  return text.empty() ? 0 : static_cast<int32_t>(xorKey.index);
}

bool WriteLengthPrefixedText(const std::string& text, std::vector<uint8_t>& bytes) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  // Little-endian: a length of 300 gives the bytes 0x2C, 0x01, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>(length >> shift));
  }
  bytes.insert(bytes.end(), text.begin(), text.end());
  return true;
}

bool SerializeString16Checked(std::string& text, uint8_t* buffer, int32_t bufferSize, int32_t& position,
                              bool write) {
  // A write with a null buffer passes as a sizing pass. Over-long texts are refused rather than
  // cut to 16 bits.
  if (!CheckedCallIsSound(buffer, write) || (write && text.size() > kMaxText16Length)) {
    return false;
  }
  return Text16(text, buffer, Room::Of(bufferSize, position), position, write, nullptr);
}

bool SerializeBytesChecked(void* variable, uint8_t* buffer, int32_t bufferSize, int32_t byteCount,
                           int32_t& position, bool write) {
  if (!CheckedCallIsSound(buffer, write) || byteCount < 0) {
    return false;
  }
  return Bytes(variable, buffer, Room::Of(bufferSize, position), byteCount, position, write);
}

bool SerializeXorString16Checked(std::string& text, uint8_t* buffer, int32_t bufferSize, int32_t& position,
                                 bool write, int32_t keyStart, const char* key) {
  // Unlike the plain form, this reports only success and not the key index after the text.
  if (!CheckedCallIsSound(buffer, write) || (write && text.size() > kMaxText16Length) || keyStart < 0) {
    return false;
  }
  XorKey xorKey(key, keyStart);
  return Text16(text, buffer, Room::Of(bufferSize, position), position, write, &xorKey);
}
