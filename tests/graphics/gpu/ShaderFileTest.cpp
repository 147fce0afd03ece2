#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/gpu/ShaderFile.h"
#include "support/LogCapture.h"

namespace {

// The bytes of a fragment shader declaring u_color (vec4), written by hand from the layout.
std::vector<uint8_t> HandWrittenFile() {
  std::vector<uint8_t> bytes = {'M', 'V', 'S', 'H', 'D', 'R', 1, 2, 1, 0};
  const char name[] = "u_color";
  bytes.push_back(1);  // Vec4
  bytes.push_back(sizeof name - 1);
  bytes.insert(bytes.end(), name, name + sizeof name - 1);
  const char source[] = "void main() {}";
  const uint32_t length = sizeof source - 1;
  uint8_t lengthBytes[4];
  std::memcpy(lengthBytes, &length, 4);
  bytes.insert(bytes.end(), lengthBytes, lengthBytes + 4);
  bytes.insert(bytes.end(), source, source + length);
  return bytes;
}

}  // namespace

TEST(ShaderFile, ReadsTheLayoutAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = HandWrittenFile();
  gpu::ShaderFile file;
  ASSERT_TRUE(gpu::ParseShaderFile(bytes.data(), bytes.size(), file));
  EXPECT_EQ(file.stage, gpu::ShaderStage::Fragment);
  ASSERT_EQ(file.uniforms.size(), 1u);
  EXPECT_EQ(file.uniforms[0], (gpu::ShaderUniform{"u_color", gpu::UniformType::Vec4}));
  EXPECT_EQ(file.source, "void main() {}");
  EXPECT_EQ(gpu::WriteShaderFile(file), bytes);
}

TEST(ShaderFile, EveryTruncationIsRejected) {
  const std::vector<uint8_t> bytes = HandWrittenFile();
  gpu::ShaderFile file;
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(gpu::ParseShaderFile(bytes.data(), size, file)) << size;
  }
}

TEST(ShaderFile, MalformedFieldsAreRejected) {
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
  } corruptions[] = {
      {"magic", 0, 'X'},         {"version", 6, 2},         {"stage", 7, 0},       {"stage", 7, 3},
      {"uniform type", 10, 9},   {"uniform name", 12, '-'}, {"empty name", 11, 0}, {"lying count", 8, 2},
      {"source length", 20, 99}, {"zero in source", 30, 0},
  };
  for (const auto& c : corruptions) {
    std::vector<uint8_t> bytes = HandWrittenFile();
    bytes[c.offset] = c.value;
    gpu::ShaderFile file;
    LogCapture log;
    EXPECT_FALSE(gpu::ParseShaderFile(bytes.data(), bytes.size(), file)) << c.what;
    EXPECT_TRUE(log.Contains("Shader file rejected")) << c.what;
  }

  std::vector<uint8_t> trailing = HandWrittenFile();
  trailing.push_back('x');
  gpu::ShaderFile file;
  EXPECT_FALSE(gpu::ParseShaderFile(trailing.data(), trailing.size(), file));
}
