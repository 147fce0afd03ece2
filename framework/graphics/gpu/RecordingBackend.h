#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "graphics/gpu/Gpu.h"

// What the recording backend keeps: every submitted draw with its full state, and the
// contents of every texture. Tests read it through GetRecording().
namespace gpu {

struct RecordedUniform {
  std::string name;
  UniformType type = UniformType::Vec4;
  std::array<float, 16> value{};  // 4 used for Vec4
};

struct RecordedTextureBinding {
  uint8_t stage = 0;
  UniformHandle sampler;
  TextureHandle texture;
  uint32_t flags = 0;
};

struct RecordedDraw {
  uint32_t frame = 0;
  ViewId view = 0;
  ViewState viewState;
  ProgramHandle program;
  uint32_t depth = 0;
  uint64_t state = 0;
  bool hasScissor = false;
  std::array<uint16_t, 4> scissor{};  // x, y, width, height
  uint32_t stencilFront = 0;
  uint32_t stencilBack = 0;
  Mat4 model;
  VertexLayout layout;
  uint32_t vertexCount = 0;
  // vertexCount vertices in layout, where the draw read them: they stay as they were while the
  // draw is among Draws() or PreviousFrameDraws().
  const uint8_t* vertices = nullptr;
  std::vector<uint16_t> indices;          // empty when the vertices were drawn in order
  std::vector<RecordedUniform> uniforms;  // the program's uniforms that had a value (no samplers)
  std::vector<RecordedTextureBinding> textures;

  // Attributes of one vertex; zero when the layout lacks the attribute.
  Vec3 Position(uint32_t vertex) const;
  Vec2 TexCoord(uint32_t vertex) const;
  // The four Color0 bytes, the first in the lowest bits.
  uint32_t Color(uint32_t vertex) const;
  const RecordedUniform* FindUniform(const std::string& name) const;
};

struct RecordedTexture {
  uint16_t width = 0;
  uint16_t height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  // One entry per mip level: its pixels, tightly packed, rows bottom-up. Empty for formats
  // that take no uploads.
  std::vector<std::vector<uint8_t>> levels;
};

class Recording {
public:
  virtual ~Recording() = default;

  // The draws submitted since the last Frame, in submission order.
  virtual const std::vector<RecordedDraw>& Draws() const = 0;
  // The draws of the frame that the last Frame ended.
  virtual const std::vector<RecordedDraw>& PreviousFrameDraws() const = 0;
  // A live texture, or null.
  virtual const RecordedTexture* FindTexture(TextureHandle texture) const = 0;
};

// The recording of the running recording backend; null when another backend (or none) runs.
const Recording* GetRecording();
// The PCI vendor id that the recording backend reports from its next start (0 at first).
void SetRecordingVendorId(uint16_t vendorId);

}  // namespace gpu
