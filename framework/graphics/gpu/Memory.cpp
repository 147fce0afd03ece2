/*
 * Creates the zero-filled or copied byte blocks handed to the layer.
 */
#include "graphics/gpu/Memory.h"

#include <cstring>
#include <new>

namespace gpu {

Memory Memory::Alloc(uint32_t size) {
  Memory block;
  if (size == 0) {
    return block;
  }
  block.m_data.reset(new (std::nothrow) uint8_t[size]());
  // A failed nothrow new gives null, so size 0 keeps Size in step with IsEmpty.
  block.m_size = block.m_data ? size : 0;
  return block;
}

Memory Memory::Copy(const void* data, uint32_t size) {
  Memory block = Alloc(size);
  if (!block.IsEmpty()) {
    std::memcpy(block.Data(), data, size);
  }
  return block;
}

}  // namespace gpu
