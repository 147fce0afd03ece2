/*
 * Builds a VertexLayout: Begin resets it, and each accepted Add places the attribute at the
 * current stride and then widens the stride, so offsets follow the order of the Add calls.
 */
#include "graphics/gpu/VertexLayout.h"

#include "runtime/LogMessage.h"

namespace gpu {

namespace {

// One byte per Uint8 component, four per Float.
uint16_t ComponentSize(AttribType type) { return type == AttribType::Uint8 ? 1 : 4; }

}  // namespace

VertexLayout& VertexLayout::Begin() {
  *this = VertexLayout();
  return *this;
}

VertexLayout& VertexLayout::Add(Attrib attrib, uint8_t count, AttribType type, bool normalized) {
  Element& element = m_elements[static_cast<size_t>(attrib)];
  if (count < 1 || count > 4 || element.used) {
    LogMessage("VertexLayout: attribute %d with %d components rejected", static_cast<int>(attrib), count);
    return *this;
  }
  element.used = true;
  element.count = count;
  element.type = type;
  element.normalized = normalized;
  element.offset = m_stride;
  // E.g. Position with 3 Float components, then TexCoord0 with 2, gives offsets 0 and 12 and a
  // stride of 20.
  m_stride = static_cast<uint16_t>(m_stride + count * ComponentSize(type));
  return *this;
}

}  // namespace gpu
