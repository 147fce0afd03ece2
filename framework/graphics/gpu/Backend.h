#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/gpu/Gpu.h"
#include "graphics/gpu/ShaderFile.h"

// The interface every backend implements. The front end (Gpu.cpp) checks every handle, size
// and rectangle before it calls a backend, so backends trust what they are given.
namespace gpu::detail {

struct TextureDesc {
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t mipCount = 1;
  TextureFormat format = TextureFormat::RGBA8;
};

// Size of a mip level along one axis.
inline uint16_t MipExtent(uint16_t extent, uint8_t mip) {
  const int size = extent >> mip;
  return static_cast<uint16_t>(size > 0 ? size : 1);
}

struct TextureBinding {
  TextureHandle texture;  // invalid: nothing bound at this stage
  UniformHandle sampler;
  uint32_t flags = 0;
};

// The uniform the layer fills itself: projection x view x model.
constexpr const char* kModelViewProjName = "u_modelViewProj";

// One uniform that the drawn program declares, in the program's order.
struct DrawUniform {
  const ShaderUniform* declared = nullptr;  // name and type
  UniformHandle handle;                     // invalid when no uniform of that name and type exists
  const float* value = nullptr;             // the current value; null when the handle is invalid
};

struct ScissorBox {
  uint16_t x = 0, y = 0, width = 0, height = 0;
};

struct DrawCall {
  ViewId view = 0;
  const ViewState* viewState = nullptr;
  ProgramHandle program;
  uint32_t depth = 0;
  uint64_t state = kStateDefault;
  bool hasScissor = false;
  ScissorBox scissor;
  uint32_t stencilFront = kStencilNone;
  uint32_t stencilBack = kStencilNone;
  Mat4 model = Mat4::Identity();
  const VertexLayout* layout = nullptr;
  const uint8_t* vertices = nullptr;  // the first vertex drawn, in the frame's transient storage
  uint32_t vertexOffset = 0;          // of that vertex in the storage, bytes
  uint32_t vertexCount = 0;
  const uint16_t* indices = nullptr;  // null: the vertices are drawn in order
  uint32_t indexOffset = 0;           // in the frame's transient index storage, indices
  uint32_t indexCount = 0;
  std::array<TextureBinding, kTextureStageCount> textures{};
  const std::vector<DrawUniform>* uniforms = nullptr;
};

class Backend {
public:
  virtual ~Backend() = default;  // releases everything the backend holds

  // Starts the backend; fills the vendor id and limits of caps.
  virtual bool Init(const InitRecord& init, Caps& caps) = 0;

  virtual bool CreateShader(ShaderHandle handle, const ShaderFile& file) = 0;
  virtual void DestroyShader(ShaderHandle handle) = 0;
  // uniforms: what the two shaders declare, without repeats, in the order DrawCall uses.
  virtual bool CreateProgram(ProgramHandle handle, ShaderHandle vertex, ShaderHandle fragment,
                             const std::vector<ShaderUniform>& uniforms) = 0;
  virtual void DestroyProgram(ProgramHandle handle) = 0;

  // A texture whose levels all start zero-filled.
  virtual void CreateTexture(TextureHandle handle, const TextureDesc& desc) = 0;
  // pixels: height rows of width pixels, tightly packed.
  virtual void UpdateTexture(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                             uint16_t height, const uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureHandle handle) = 0;

  // The transient vertex storage of the frame under way, kTransientVertexBytes from a 16-byte
  // boundary, where the frame's draws find their vertices. It changes with every Frame; a
  // frame's storage stays as it is until the frame after it ends, so that vertices kept over a
  // frame's end can be copied out of it and the GPU can still be reading it.
  virtual uint8_t* TransientVertices() = 0;

  virtual void Submit(const DrawCall& draw) = 0;
  // Presents the frame.
  virtual void Frame() = 0;
};

std::unique_ptr<Backend> CreateRecordingBackend();
// The OpenGL backend; null in builds without one.
std::unique_ptr<Backend> CreateGlBackend();

}  // namespace gpu::detail
