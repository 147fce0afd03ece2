#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file/UnpackLimit.h"
#include "graphics/gpu/Gpu.h"

// The layer's shader file: one GLSL stage with the uniforms it declares. Written at build time
// by the shader packer (tools/), read by CreateShader. Little-endian:
//   offset 0  6 bytes  "MVSHDR"
//          6  uint8    format version, 1
//          7  uint8    stage: 1 vertex, 2 fragment
//          8  uint16   uniform count n
//         10  n times  uint8 UniformType, uint8 name length (1 to 255), the name (letters, digits, _)
//          .  uint32   source length (at least 1), then the GLSL source, which ends the file
namespace gpu {

enum class ShaderStage : uint8_t { Vertex = 1, Fragment = 2 };

struct ShaderUniform {
  std::string name;
  UniformType type = UniformType::Vec4;

  bool operator==(const ShaderUniform& other) const { return name == other.name && type == other.type; }
};

struct ShaderFile {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderUniform> uniforms;
  std::string source;
};

// Reads a shader file of size bytes. False, with fault naming what is wrong, for anything but
// one well-formed file ending exactly at size.
bool ParseShaderFile(const void* data, size_t size, ShaderFile& out, std::string& fault);
// The most bytes a shader file holds: its header and the source length that ends it; 0 for
// bytes whose header ParseShaderFile refuses; kUnpackLimitUnknown while the header is not all
// there. An UnpackLimit for shader files.
uint64_t ShaderFileMostBytes(const uint8_t* head, size_t size);
// The file's bytes. The uniforms and source must satisfy the limits above.
std::vector<uint8_t> WriteShaderFile(const ShaderFile& file);

}  // namespace gpu
