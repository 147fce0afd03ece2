#include "graphics/gpu/ShaderFile.h"

#include <cstring>

#include "core/ByteReader.h"

namespace gpu {

namespace {

constexpr char kMagic[6] = {'M', 'V', 'S', 'H', 'D', 'R'};
constexpr uint8_t kVersion = 1;

bool IsIdentifier(const std::string& name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') {
      return false;
    }
  }
  return true;
}

bool IsUniformType(uint8_t type) { return type <= static_cast<uint8_t>(UniformType::Mat4); }

void Put(std::vector<uint8_t>& bytes, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
}

}  // namespace

bool ParseShaderFile(const void* data, size_t size, ShaderFile& out, std::string& fault) {
  const auto fail = [&fault](const char* what) {
    fault = what;
    return false;
  };
  ByteReader reader(data, size);
  char magic[sizeof kMagic];
  uint8_t version = 0;
  uint8_t stage = 0;
  uint16_t uniformCount = 0;
  if (!reader.ReadRaw(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    return fail("no MVSHDR header");
  }
  if (!reader.ReadU8(version) || version != kVersion) {
    return fail("unknown format version");
  }
  if (!reader.ReadU8(stage) || (stage != static_cast<uint8_t>(ShaderStage::Vertex) &&
                                stage != static_cast<uint8_t>(ShaderStage::Fragment))) {
    return fail("unknown stage");
  }
  if (!reader.ReadRaw(&uniformCount, sizeof uniformCount)) {
    return fail("truncated header");
  }
  ShaderFile file;
  file.stage = static_cast<ShaderStage>(stage);
  for (uint16_t i = 0; i < uniformCount; ++i) {
    uint8_t type = 0;
    uint8_t nameLength = 0;
    ShaderUniform uniform;
    if (!reader.ReadU8(type) || !reader.ReadU8(nameLength) || !reader.ReadText(uniform.name, nameLength)) {
      return fail("truncated uniform list");
    }
    if (!IsUniformType(type) || !IsIdentifier(uniform.name)) {
      return fail("bad uniform");
    }
    uniform.type = static_cast<UniformType>(type);
    file.uniforms.push_back(std::move(uniform));
  }
  uint32_t sourceLength = 0;
  if (!reader.ReadU32(sourceLength) || sourceLength == 0 || sourceLength != reader.Remaining()) {
    return fail("source length does not match the file");
  }
  reader.ReadText(file.source, sourceLength);
  if (file.source.find('\0') != std::string::npos) {
    return fail("source holds a zero byte");
  }
  out = std::move(file);
  return true;
}

std::vector<uint8_t> WriteShaderFile(const ShaderFile& file) {
  std::vector<uint8_t> bytes;
  Put(bytes, kMagic, sizeof kMagic);
  bytes.push_back(kVersion);
  bytes.push_back(static_cast<uint8_t>(file.stage));
  const auto uniformCount = static_cast<uint16_t>(file.uniforms.size());
  Put(bytes, &uniformCount, sizeof uniformCount);
  for (const ShaderUniform& uniform : file.uniforms) {
    bytes.push_back(static_cast<uint8_t>(uniform.type));
    bytes.push_back(static_cast<uint8_t>(uniform.name.size()));
    Put(bytes, uniform.name.data(), uniform.name.size());
  }
  const auto sourceLength = static_cast<uint32_t>(file.source.size());
  Put(bytes, &sourceLength, sizeof sourceLength);
  Put(bytes, file.source.data(), file.source.size());
  return bytes;
}

}  // namespace gpu
