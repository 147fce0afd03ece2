/*
 * Keeps a stack of free indexes and an alive flag per index; Free checks the flag, so freeing an
 * index twice is refused.
 */
#include "graphics/gpu/HandlePool.h"

#include "graphics/gpu/Handles.h"

namespace gpu {

HandlePool::HandlePool(uint16_t capacity) : m_alive(capacity, false) {
  m_free.reserve(capacity);
  // Pushed from capacity - 1 down to 0, so the first Alloc returns 0, then 1.
  for (uint16_t i = capacity; i > 0; --i) {
    m_free.push_back(static_cast<uint16_t>(i - 1));
  }
}

uint16_t HandlePool::Alloc() {
  if (m_free.empty()) {
    return kInvalidHandle;
  }
  const uint16_t index = m_free.back();
  m_free.pop_back();
  m_alive[index] = true;
  return index;
}

bool HandlePool::Free(uint16_t index) {
  if (!IsAlive(index)) {
    return false;
  }
  m_alive[index] = false;
  m_free.push_back(index);
  return true;
}

}  // namespace gpu
