/*
 * Reads and writes the binary shader file laid out in the header, and sizes one from its first
 * bytes. ReadHeader serves both ParseShaderFile and ShaderFileMostBytes. It fills a scratch
 * ShaderFile with the stage and uniforms, passes back the source length, and reports whether the
 * header was whole, ran out of bytes, or held a value it refuses. ParseShaderFile then requires
 * the source to fill exactly the remaining bytes. ShaderFileMostBytes turns the three outcomes
 * into a byte count, an unknown limit or zero. WriteShaderFile emits the same fields in the same
 * order.
 */
#include "graphics/gpu/ShaderFile.h"

#include <cstring>

#include "core/ByteReader.h"

namespace gpu {

namespace {

// Compared with memcmp over all six bytes; the array holds no terminating zero.
constexpr char kMagic[6] = {'M', 'V', 'S', 'H', 'D', 'R'};
constexpr uint8_t kVersion = 1;

// A leading digit passes too, so "2d" is accepted; any byte outside ASCII letters, digits and
// underscore refuses the name.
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

// The byte is unsigned, so every value from 0 up to Mat4's value passes and any larger one is
// refused.
bool IsUniformType(uint8_t type) { return type <= static_cast<uint8_t>(UniformType::Mat4); }

// Copies the object's bytes in memory order, so multi-byte integers go out in the host's byte
// order.
void Put(std::vector<uint8_t>& bytes, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
}

// kCutShort means the bytes ran out before a field ended; kRefused means a field was all there but
// holds a value the format does not allow.
enum class HeaderRead { kWhole, kCutShort, kRefused };

// Reads the fields before the source, its length the last. fault := what is wrong, unless the
// header is whole; a field that runs past the bytes leaves it cut short rather than refused.
HeaderRead ReadHeader(ByteReader& reader, ShaderFile& file, uint32_t& sourceLength, std::string& fault) {
  // read tells whether the field's bytes were present: present but wrong gives kRefused, absent
  // gives kCutShort.
  const auto fail = [&fault](bool read, const char* what) {
    fault = what;
    return read ? HeaderRead::kRefused : HeaderRead::kCutShort;
  };
  char magic[sizeof kMagic];
  uint8_t version = 0;
  uint8_t stage = 0;
  uint16_t uniformCount = 0;
  bool read = reader.ReadRaw(magic, sizeof magic);
  if (!read || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    return fail(read, "no MVSHDR header");
  }
  read = reader.ReadU8(version);
  if (!read || version != kVersion) {
    return fail(read, "unknown format version");
  }
  read = reader.ReadU8(stage);
  if (!read || (stage != static_cast<uint8_t>(ShaderStage::Vertex) &&
                stage != static_cast<uint8_t>(ShaderStage::Fragment))) {
    return fail(read, "unknown stage");
  }
  // A raw read, so the count is taken in host byte order, as Put writes it.
  if (!reader.ReadRaw(&uniformCount, sizeof uniformCount)) {
    return fail(false, "truncated header");
  }
  file.stage = static_cast<ShaderStage>(stage);
  for (uint16_t i = 0; i < uniformCount; ++i) {
    uint8_t type = 0;
    uint8_t nameLength = 0;
    ShaderUniform uniform;
    // All three reads are checked before validity, so a uniform whose name runs past the bytes
    // counts as cut short even when its type byte is bad.
    if (!reader.ReadU8(type) || !reader.ReadU8(nameLength) || !reader.ReadText(uniform.name, nameLength)) {
      return fail(false, "truncated uniform list");
    }
    // A name length of 0 reads an empty name, which IsIdentifier refuses.
    if (!IsUniformType(type) || !IsIdentifier(uniform.name)) {
      return fail(true, "bad uniform");
    }
    uniform.type = static_cast<UniformType>(type);
    file.uniforms.push_back(std::move(uniform));
  }
  read = reader.ReadU32(sourceLength);
  // Only a zero length is refused here; matching the length to the bytes is left to
  // ParseShaderFile, since ShaderFileMostBytes may see only a head.
  if (!read || sourceLength == 0) {
    return fail(read, "source length does not match the file");
  }
  return HeaderRead::kWhole;
}

}  // namespace

bool ParseShaderFile(const void* data, size_t size, ShaderFile& out, std::string& fault) {
  ByteReader reader(data, size);
  // Filled as scratch so that out is assigned only on success and stays unchanged on every
  // failure.
  ShaderFile file;
  uint32_t sourceLength = 0;
  if (ReadHeader(reader, file, sourceLength, fault) != HeaderRead::kWhole) {
    return false;
  }
  // The source must end the data exactly: with a 14-byte header and a length of 100, sizes of 113
  // and 115 are refused alike.
  if (sourceLength != reader.Remaining()) {
    fault = "source length does not match the file";
    return false;
  }
  // Cannot run short, as the remaining bytes equal the length.
  reader.ReadText(file.source, sourceLength);
  if (file.source.find('\0') != std::string::npos) {
    fault = "source holds a zero byte";
    return false;
  }
  out = std::move(file);
  return true;
}

uint64_t ShaderFileMostBytes(const uint8_t* head, size_t size) {
  ByteReader reader(head, size);
  ShaderFile file;
  uint32_t sourceLength = 0;
  std::string fault;
  switch (ReadHeader(reader, file, sourceLength, fault)) {
    // Position is the end of the length field, and widening before the sum keeps it from wrapping:
    // with no uniforms, 6+1+1+2+4 = 14, plus a length of 100 gives 114.
    case HeaderRead::kWhole: return reader.Position() + uint64_t{sourceLength};
    case HeaderRead::kCutShort: return kUnpackLimitUnknown;
    case HeaderRead::kRefused: return 0;
  }
  // Reached only for a value outside the enum.
  return 0;
}

std::vector<uint8_t> WriteShaderFile(const ShaderFile& file) {
  std::vector<uint8_t> bytes;
  Put(bytes, kMagic, sizeof kMagic);
  bytes.push_back(kVersion);
  bytes.push_back(static_cast<uint8_t>(file.stage));
  // Nothing checks the limits here: the casts keep only the low bits of the count, of each name
  // length and of the source length.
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
