/*
 * Checks the shader file reader and writer against one file built by hand from the byte layout. A
 * parse followed by a write must give back the same bytes. Every truncation must fail, and so must
 * single-byte corruptions, each with its own fault text. Finally ShaderFileMostBytes must bound
 * the file size from its header alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/gpu/ShaderFile.h"

namespace {

// The bytes of a fragment shader declaring u_color (vec4), written by hand from the layout.
std::vector<uint8_t> HandWrittenFile() {
  // Offsets 0–5 hold the magic, 6 the format version, 7 the stage (2 here) and 8 the uniform
  // count.
  std::vector<uint8_t> bytes = {'M', 'V', 'S', 'H', 'D', 'R', 1, 2, 1, 0};
  const char name[] = "u_color";
  bytes.push_back(1);  // Vec4
  // Each uniform is a type byte at offset 10, a name length of 7 at 11, and the name at 12–18.
  bytes.push_back(sizeof name - 1);
  bytes.insert(bytes.end(), name, name + sizeof name - 1);
  const char source[] = "void main() {}";
  const uint32_t length = sizeof source - 1;
  uint8_t lengthBytes[4];
  // The four length bytes at offsets 19–22 are copied in host byte order, and the 14 source bytes
  // follow at 23–36.
  std::memcpy(lengthBytes, &length, 4);
  bytes.insert(bytes.end(), lengthBytes, lengthBytes + 4);
  bytes.insert(bytes.end(), source, source + length);
  return bytes;
}

}  // namespace

TEST(ShaderFile, ReadsTheLayoutAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = HandWrittenFile();
  gpu::ShaderFile file;
  std::string fault;
  ASSERT_TRUE(gpu::ParseShaderFile(bytes.data(), bytes.size(), file, fault));
  EXPECT_EQ(file.stage, gpu::ShaderStage::Fragment);
  ASSERT_EQ(file.uniforms.size(), 1u);
  EXPECT_EQ(file.uniforms[0], (gpu::ShaderUniform{"u_color", gpu::UniformType::Vec4}));
  EXPECT_EQ(file.source, "void main() {}");
  // Writing the parsed file back gives every byte of the input, so the writer and the reader
  // follow one layout.
  EXPECT_EQ(gpu::WriteShaderFile(file), bytes);
}

TEST(ShaderFile, EveryTruncationIsRejected) {
  const std::vector<uint8_t> bytes = HandWrittenFile();
  gpu::ShaderFile file;
  std::string fault;
  // Every prefix from 0 to 36 bytes is refused, and each refusal fills in a fault text.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(gpu::ParseShaderFile(bytes.data(), size, file, fault)) << size;
    EXPECT_FALSE(fault.empty()) << size;
  }
}

TEST(ShaderFile, MalformedFieldsAreRejected) {
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
    const char* fault;
  } corruptions[] = {
      {"magic", 0, 'X', "no MVSHDR header"},
      {"version", 6, 2, "unknown format version"},
      {"stage 0", 7, 0, "unknown stage"},
      {"stage 3", 7, 3, "unknown stage"},
      {"uniform type", 10, 9, "bad uniform"},
      {"uniform name", 12, '-', "bad uniform"},
      {"empty name", 11, 0, "bad uniform"},
      {"lying count", 8, 2, "bad uniform"},
      {"source length", 20, 99, "source length does not match the file"},
      {"zero in source", 30, 0, "source holds a zero byte"},
  };
  for (const auto& c : corruptions) {
    std::vector<uint8_t> bytes = HandWrittenFile();
    bytes[c.offset] = c.value;
    gpu::ShaderFile file;
    std::string fault;
    EXPECT_FALSE(gpu::ParseShaderFile(bytes.data(), bytes.size(), file, fault)) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
  }

  std::vector<uint8_t> trailing = HandWrittenFile();
  trailing.push_back('x');
  gpu::ShaderFile file;
  std::string fault;
  EXPECT_FALSE(gpu::ParseShaderFile(trailing.data(), trailing.size(), file, fault));
  // One extra byte after the source is reported as a length mismatch, not ignored.
  EXPECT_EQ(fault, "source length does not match the file");
}

TEST(ShaderFile, TheHeaderTellsTheMostBytesAFileHolds) {
  const std::vector<uint8_t> bytes = HandWrittenFile();
  const size_t sourceAt = bytes.size() - std::strlen("void main() {}");
  for (size_t size = 0; size <= bytes.size(); ++size) {
    // Before the 23 bytes up to the source length are there, the limit is unknown; from then on
    // the header fixes the whole size at 37.
    const uint64_t most = size < sourceAt ? kUnpackLimitUnknown : bytes.size();
    EXPECT_EQ(gpu::ShaderFileMostBytes(bytes.data(), size), most) << size << " bytes";
  }
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
  } refused[] = {
      {"magic", 0, 'X'}, {"version", 6, 2}, {"stage", 7, 3}, {"uniform type", 10, 9}, {"empty source", 19, 0},
  };
  for (const auto& c : refused) {
    std::vector<uint8_t> corrupt = HandWrittenFile();
    corrupt[c.offset] = c.value;
    // A bad header, or a stated source length of 0, makes the reader refuse at once with a limit
    // of 0.
    EXPECT_EQ(gpu::ShaderFileMostBytes(corrupt.data(), corrupt.size()), 0u) << c.what;
  }
}
