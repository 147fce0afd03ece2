#pragma once

#include <cstdint>

namespace gpu {

constexpr uint16_t kInvalidHandle = 0xFFFF;

// A 16-bit index naming one resource of the GPU layer; a default-made handle is invalid.
// The tag keeps the kinds apart, so that a texture cannot be passed where a program belongs.
template <typename Tag>
struct Handle {
  uint16_t idx = kInvalidHandle;

  bool IsValid() const { return idx != kInvalidHandle; }
  bool operator==(Handle other) const { return idx == other.idx; }
  bool operator!=(Handle other) const { return idx != other.idx; }
};

using ShaderHandle = Handle<struct ShaderTag>;
using ProgramHandle = Handle<struct ProgramTag>;
using TextureHandle = Handle<struct TextureTag>;
using UniformHandle = Handle<struct UniformTag>;

}  // namespace gpu
