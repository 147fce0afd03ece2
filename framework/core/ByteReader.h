#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reads little-endian fields from a buffer of known length. Every read checks the remaining
// length first and fails, consuming nothing, when the field would run past the end.
class ByteReader {
public:
  ByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

  size_t Position() const { return m_position; }
  size_t Remaining() const { return m_size - m_position; }
  bool AtEnd() const { return m_position == m_size; }

  bool ReadU8(uint8_t& out) { return ReadRaw(&out, sizeof out); }
  bool ReadU16(uint16_t& out) { return ReadRaw(&out, sizeof out); }
  bool ReadU32(uint32_t& out) { return ReadRaw(&out, sizeof out); }
  bool ReadI32(int32_t& out) { return ReadRaw(&out, sizeof out); }
  bool ReadFloat(float& out) { return ReadRaw(&out, sizeof out); }

  // Copies size bytes into out (an object of trivially copyable type, laid out little-endian).
  bool ReadRaw(void* out, size_t size) {
    if (size > Remaining()) {
      return false;
    }
    std::memcpy(out, m_data + m_position, size);
    m_position += size;
    return true;
  }

  bool ReadText(std::string& out, size_t size) {
    if (size > Remaining()) {
      return false;
    }
    out.assign(reinterpret_cast<const char*>(m_data + m_position), size);
    m_position += size;
    return true;
  }

  bool Skip(size_t size) {
    if (size > Remaining()) {
      return false;
    }
    m_position += size;
    return true;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};
