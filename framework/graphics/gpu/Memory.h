#pragma once

#include <cstdint>
#include <memory>

namespace gpu {

// A block of bytes handed to the layer (shader code, texture pixels). It is moved into the
// call that consumes it, which frees it; nobody has to remember to.
class Memory {
public:
  Memory() = default;

  // A zero-filled block; an empty one (no data) when size is 0 or the memory cannot be had.
  static Memory Alloc(uint32_t size);
  // A block holding a copy of the bytes; empty under the same conditions.
  static Memory Copy(const void* data, uint32_t size);

  bool IsEmpty() const { return m_data == nullptr; }
  uint8_t* Data() { return m_data.get(); }
  const uint8_t* Data() const { return m_data.get(); }
  uint32_t Size() const { return m_size; }

private:
  std::unique_ptr<uint8_t[]> m_data;
  uint32_t m_size = 0;
};

}  // namespace gpu
