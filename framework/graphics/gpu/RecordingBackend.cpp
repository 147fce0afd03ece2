/*
 * Implements the backend that draws nothing and instead records each Submit as a RecordedDraw,
 * keeping texture pixels in memory per handle index. The live instance registers itself in a
 * global so that GetRecording can hand it to tests. Vertices are not copied: draws point into one
 * of two transient buffers chosen by frame parity. Frame rotates the draw lists through current,
 * previous and spare, so later Submits reuse the records of two frames ago. Shader and program
 * calls succeed and keep nothing.
 */
#include "graphics/gpu/RecordingBackend.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "graphics/gpu/Backend.h"

namespace gpu {

namespace {

// Reported through Caps::maxTextureSize, the limit that texture creation is checked against.
constexpr uint32_t kRecordingMaxTextureSize = 16384;

const Recording* g_activeRecording = nullptr;
// Read by Init, so a change takes effect from the backend's next start.
uint16_t g_recordingVendorId = 0;

// Reads up to count floats of an attribute.
template <size_t N>
std::array<float, N> ReadFloats(const RecordedDraw& draw, Attrib attrib, uint32_t vertex) {
  // Zero-initialised, so a missing or non-float attribute or an out-of-range vertex reads as
  // zeros; a 2-float position read as 3 leaves the third at 0.
  std::array<float, N> values{};
  const VertexLayout::Element& element = draw.layout.Get(attrib);
  if (element.used && element.type == AttribType::Float && vertex < draw.vertexCount) {
    const size_t count = std::min<size_t>(N, element.count);
    // Byte offset is vertex * stride + element offset: stride 20, offset 8, vertex 3 gives byte
    // 68.
    std::memcpy(values.data(), draw.vertices + size_t{vertex} * draw.layout.GetStride() + element.offset,
                count * sizeof(float));
  }
  return values;
}

class RecordingBackend final : public detail::Backend, public Recording {
public:
  RecordingBackend() { g_activeRecording = this; }
  ~RecordingBackend() override { g_activeRecording = nullptr; }

  bool Init(const InitRecord&, Caps& caps) override {
    caps.vendorId = g_recordingVendorId;
    caps.maxTextureSize = kRecordingMaxTextureSize;
    return true;
  }

  bool CreateShader(ShaderHandle, const ShaderFile&) override { return true; }
  void DestroyShader(ShaderHandle) override {}
  bool CreateProgram(ProgramHandle, ShaderHandle, ShaderHandle, const std::vector<ShaderUniform>&) override {
    return true;
  }
  void DestroyProgram(ProgramHandle) override {}

  void CreateTexture(TextureHandle handle, const detail::TextureDesc& desc) override {
    // operator[] makes an entry or overwrites the one left by an earlier texture with the same
    // index.
    RecordedTexture& texture = m_textures[handle.idx];
    texture = RecordedTexture{desc.width, desc.height, desc.format, {}};
    const uint32_t bytesPerPixel = TextureBytesPerPixel(desc.format);
    // Formats with no bytes per pixel take no uploads and keep no levels.
    if (bytesPerPixel == 0) {
      return;
    }
    for (uint8_t mip = 0; mip < desc.mipCount; ++mip) {
      // Each level starts zero-filled; with 4 bytes per pixel a 64 x 32 level 0 holds 8192 bytes.
      texture.levels.emplace_back(size_t{detail::MipExtent(desc.width, mip)} *
                                  detail::MipExtent(desc.height, mip) * bytesPerPixel);
    }
  }

  void UpdateTexture(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, const uint8_t* pixels) override {
    // Nothing is checked here: the rectangle must lie inside the level and pixels must hold width
    // x height tightly packed texels.
    RecordedTexture& texture = m_textures[handle.idx];
    const size_t bytesPerPixel = TextureBytesPerPixel(texture.format);
    const size_t levelRowBytes = detail::MipExtent(texture.width, mip) * bytesPerPixel;
    const size_t rowBytes = width * bytesPerPixel;
    std::vector<uint8_t>& level = texture.levels[mip];
    for (size_t row = 0; row < height; ++row) {
      // With level rows of 256 bytes and 4 bytes per pixel, x = 2, y = 3 starts row 0 at byte 3 *
      // 256 + 8 = 776.
      std::memcpy(level.data() + (y + row) * levelRowBytes + x * bytesPerPixel, pixels + row * rowBytes,
                  rowBytes);
    }
  }

  // After this FindTexture returns null for the handle.
  void DestroyTexture(TextureHandle handle) override { m_textures.erase(handle.idx); }

  // Frame N fills buffer N % 2, which is not written again until frame N + 2, so the previous
  // frame's recorded vertex pointers stay readable.
  uint8_t* TransientVertices() override { return m_transientVertices[m_frame % 2].get(); }

  void Submit(const detail::DrawCall& call) override {
    // The record may be reused, so every field below is assigned.
    RecordedDraw& draw = NewDraw();
    draw.frame = m_frame;
    draw.view = call.view;
    draw.viewState = *call.viewState;
    draw.program = call.program;
    draw.depth = call.depth;
    draw.state = call.state;
    draw.hasScissor = call.hasScissor;
    draw.scissor = {call.scissor.x, call.scissor.y, call.scissor.width, call.scissor.height};
    draw.stencilFront = call.stencilFront;
    draw.stencilBack = call.stencilBack;
    draw.model = call.model;
    draw.layout = *call.layout;
    draw.vertexCount = call.vertexCount;
    // Kept where they are: the storage outlives the draw's record (see Draws).
    draw.vertices = call.vertices;
    if (call.indices != nullptr) {
      // Indices are copied, since only the vertex storage is held by this backend across frames.
      draw.indices.assign(call.indices, call.indices + call.indexCount);
    } else {
      draw.indices.clear();
    }
    // Written over the uniforms of the record's last draw, whose names' storage they reuse.
    size_t uniformCount = 0;
    for (const detail::DrawUniform& uniform : *call.uniforms) {
      // Samplers and uniforms with no value are skipped; textures are recorded separately.
      if (uniform.value != nullptr && uniform.declared->type != UniformType::Sampler) {
        // Grows only when the reused record had fewer uniforms than this draw.
        if (uniformCount == draw.uniforms.size()) {
          draw.uniforms.emplace_back();
        }
        RecordedUniform& recorded = draw.uniforms[uniformCount++];
        recorded.name = uniform.declared->name;
        recorded.type = uniform.declared->type;
        recorded.value = {};
        // Copies 16 floats for Mat4 and 4 otherwise; the rest stays zero.
        std::memcpy(recorded.value.data(), uniform.value,
                    (recorded.type == UniformType::Mat4 ? 16 : 4) * sizeof(float));
      }
    }
    // Drops uniforms left over from the reused record.
    draw.uniforms.resize(uniformCount);
    draw.textures.clear();
    // Only stages holding a valid texture are recorded, in stage order.
    for (uint8_t stage = 0; stage < kTextureStageCount; ++stage) {
      const detail::TextureBinding& binding = call.textures[stage];
      if (binding.texture.IsValid()) {
        draw.textures.push_back({stage, binding.sampler, binding.texture, binding.flags});
      }
    }
  }

  void Frame() override {
    // Swapped rather than moved, so that the next frame reuses the storage of the one before.
    std::swap(m_previousDraws, m_draws);
    // After the swap, m_draws holds the frame before the previous one, which becomes spare.
    for (RecordedDraw& draw : m_draws) {
      m_spareDraws.push_back(std::move(draw));
    }
    m_draws.clear();
    // Advancing the frame also switches the transient vertex buffer.
    ++m_frame;
  }

  const std::vector<RecordedDraw>& Draws() const override { return m_draws; }
  const std::vector<RecordedDraw>& PreviousFrameDraws() const override { return m_previousDraws; }
  const RecordedTexture* FindTexture(TextureHandle texture) const override {
    const auto found = m_textures.find(texture.idx);
    return found == m_textures.end() ? nullptr : &found->second;
  }

private:
  // A record of an older frame when there is one, so that recording a draw allocates nothing
  // once the frames have been as long before; its fields are all written over by Submit.
  RecordedDraw& NewDraw() {
    // With no spare record a fresh one is made; a reused one keeps its vectors' capacity.
    if (m_spareDraws.empty()) {
      return m_draws.emplace_back();
    }
    RecordedDraw& draw = m_draws.emplace_back(std::move(m_spareDraws.back()));
    m_spareDraws.pop_back();
    return draw;
  }

  std::vector<RecordedDraw> m_draws;
  std::vector<RecordedDraw> m_previousDraws;
  // The records of the frame before the previous one, their storage kept for new draws.
  std::vector<RecordedDraw> m_spareDraws;
  // Two frames' storage, used in turn: a frame's stays as it is until the next frame ends.
  std::unique_ptr<uint8_t[]> m_transientVertices[2] = {
      std::unique_ptr<uint8_t[]>(new uint8_t[kTransientVertexBytes]),
      std::unique_ptr<uint8_t[]>(new uint8_t[kTransientVertexBytes])};
  std::unordered_map<uint16_t, RecordedTexture> m_textures;
  // Counts Frame calls; stored in each draw and selects the transient buffer.
  uint32_t m_frame = 0;
};

}  // namespace

Vec3 RecordedDraw::Position(uint32_t vertex) const {
  const auto v = ReadFloats<3>(*this, Attrib::Position, vertex);
  return {v[0], v[1], v[2]};
}

Vec2 RecordedDraw::TexCoord(uint32_t vertex) const {
  const auto v = ReadFloats<2>(*this, Attrib::TexCoord0, vertex);
  return {v[0], v[1]};
}

// Only Uint8 colours are read: bytes 10, 20, 30, 40 give 0x281E140A.
uint32_t RecordedDraw::Color(uint32_t vertex) const {
  const VertexLayout::Element& element = layout.Get(Attrib::Color0);
  uint8_t bytes[4] = {};
  if (element.used && element.type == AttribType::Uint8 && vertex < vertexCount) {
    std::memcpy(bytes, vertices + size_t{vertex} * layout.GetStride() + element.offset,
                std::min<size_t>(element.count, 4));
  }
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Linear search; the first uniform with the name is returned.
const RecordedUniform* RecordedDraw::FindUniform(const std::string& name) const {
  for (const RecordedUniform& uniform : uniforms) {
    if (uniform.name == name) {
      return &uniform;
    }
  }
  return nullptr;
}

// Null once the recording backend is destroyed.
const Recording* GetRecording() { return g_activeRecording; }

void SetRecordingVendorId(uint16_t vendorId) { g_recordingVendorId = vendorId; }

namespace detail {

// Constructing it registers it as the active recording.
std::unique_ptr<Backend> CreateRecordingBackend() { return std::make_unique<RecordingBackend>(); }

}  // namespace detail

}  // namespace gpu
