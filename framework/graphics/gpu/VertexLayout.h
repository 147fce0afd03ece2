#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gpu {

// The attributes a vertex may carry. Shaders name them a_position, a_normal, a_color0 and
// a_texcoord0.
enum class Attrib : uint8_t { Position, Normal, Color0, TexCoord0, Count };

enum class AttribType : uint8_t { Uint8, Float };

// How the bytes of one vertex are laid out: attributes in the order they were added, packed
// without gaps.
//   VertexLayout layout;
//   layout.Begin().Add(Attrib::Position, 3, AttribType::Float).Add(Attrib::TexCoord0, 2,
//   AttribType::Float).End();
class VertexLayout {
public:
  struct Element {
    bool used = false;
    uint8_t count = 0;  // components, 1 to 4
    AttribType type = AttribType::Float;
    bool normalized = false;  // integer components read as 0..1
    uint16_t offset = 0;      // bytes from the start of the vertex
  };

  // Starts an empty layout.
  VertexLayout& Begin();
  // Appends an attribute of count (1 to 4) components; a count outside that range or an
  // attribute added twice is logged and ignored.
  VertexLayout& Add(Attrib attrib, uint8_t count, AttribType type, bool normalized = false);
  void End() {}

  uint16_t GetStride() const { return m_stride; }
  bool Has(Attrib attrib) const { return Get(attrib).used; }
  const Element& Get(Attrib attrib) const { return m_elements[static_cast<size_t>(attrib)]; }

private:
  std::array<Element, static_cast<size_t>(Attrib::Count)> m_elements{};
  uint16_t m_stride = 0;
};

}  // namespace gpu
