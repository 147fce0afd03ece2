#pragma once

#include <cstdint>
#include <vector>

namespace gpu {

// Hands out the indexes 0 to capacity - 1 and takes them back; a freed index is reused.
class HandlePool {
public:
  explicit HandlePool(uint16_t capacity);

  // A free index, or kInvalidHandle when all are in use.
  uint16_t Alloc();
  // Returns false, changing nothing, for an index that is not in use.
  bool Free(uint16_t index);
  bool IsAlive(uint16_t index) const { return index < m_alive.size() && m_alive[index]; }
  uint16_t GetCapacity() const { return static_cast<uint16_t>(m_alive.size()); }

private:
  std::vector<uint16_t> m_free;  // a stack; the lowest index on top
  std::vector<bool> m_alive;
};

}  // namespace gpu
