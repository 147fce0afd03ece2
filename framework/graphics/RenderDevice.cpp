/*
 * Holds the process-wide render state in one RenderDevice value and exposes it through free
 * functions. InitRenderDevice starts the GPU layer, builds the vertex layouts, loads the shader
 * programs and creates the uniforms. ShutdownRenderDevice destroys these and stops the layer, and
 * ResetRenderDeviceState also clears the render stacks and returns every field to its default. The
 * remaining functions read or set single fields, build the screen projection, fill uniforms and
 * make rotation transforms.
 */
#include "graphics/RenderDevice.h"

#include <array>

#include "graphics/RenderStacks.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/ShaderLoading.h"
#include "runtime/LogMessage.h"

namespace {

using gpu::Attrib;
using gpu::AttribType;

struct RenderDevice {
  gpu::VertexLayout position;
  gpu::VertexLayout positionTex;
  gpu::VertexLayout positionTexColor;
  gpu::VertexLayout positionNormalTex;
  // Both arrays are indexed by the enum value cast to size_t through ProgramSlot and UniformSlot,
  // with no range check.
  std::array<gpu::ProgramHandle, 4> programs;  // by ShaderProgram
  std::array<gpu::UniformHandle, 4> uniforms;  // by RenderUniform
  float viewWidth = 0;
  float viewHeight = 0;
  Mat4 colorTransform;  // zero until set
  uint16_t vendorId = 0;
  bool pixelSnap = false;
};

RenderDevice g_device;

gpu::ProgramHandle& ProgramSlot(ShaderProgram program) {
  return g_device.programs[static_cast<size_t>(program)];
}
gpu::UniformHandle& UniformSlot(RenderUniform uniform) {
  return g_device.uniforms[static_cast<size_t>(uniform)];
}

// positionTexColor matches the 24-byte RenderBatcher::Vertex: three position floats, two texture
// floats and four colour bytes.
void BuildLayouts() {
  g_device.position.Begin().Add(Attrib::Position, 3, AttribType::Float).End();
  g_device.positionTex.Begin()
      .Add(Attrib::Position, 3, AttribType::Float)
      .Add(Attrib::TexCoord0, 2, AttribType::Float)
      .End();
  g_device.positionTexColor.Begin()
      .Add(Attrib::Position, 3, AttribType::Float)
      .Add(Attrib::TexCoord0, 2, AttribType::Float)
      .Add(Attrib::Color0, 4, AttribType::Uint8, true)
      .End();
  g_device.positionNormalTex.Begin()
      .Add(Attrib::Position, 3, AttribType::Float)
      .Add(Attrib::Normal, 3, AttribType::Float)
      .Add(Attrib::TexCoord0, 2, AttribType::Float)
      .End();
}

// Any number outside 0 to Count - 1 becomes Count.
gpu::RendererType RendererTypeFromNumber(int32_t number) {
  const bool known = number >= 0 && number < static_cast<int32_t>(gpu::RendererType::Count);
  return known ? static_cast<gpu::RendererType>(number) : gpu::RendererType::Count;
}

}  // namespace

bool InitRenderDevice(int32_t width, int32_t height, int32_t rendererType) {
  gpu::InitRecord init;
  init.type = RendererTypeFromNumber(rendererType);
  init.width = width > 0 ? static_cast<uint32_t>(width) : 0;
  init.height = height > 0 ? static_cast<uint32_t>(height) : 0;
  // Nothing below runs if the layer fails to start, so no layout, program or uniform exists then.
  if (!gpu::Init(init)) {
    return false;
  }
  // Taken from the layer's caps here; SetRenderDeviceVendorId can replace it later.
  g_device.vendorId = gpu::GetCaps().vendorId;

  BuildLayouts();

  ProgramSlot(ShaderProgram::ColorFill) = LoadShaderProgram("ColorFill");
  ProgramSlot(ShaderProgram::ColoredTexture) = LoadShaderProgram("ColoredTexture");
  ProgramSlot(ShaderProgram::VertexColoredTexture) = LoadShaderProgram("VertexColoredTexture");
  LogMessage("********* CREATING NORMAL_TEXTURE PROGRAM ***********");
  ProgramSlot(ShaderProgram::NormalTexture) = LoadShaderProgram("NormalTexture");

  UniformSlot(RenderUniform::Color) = gpu::CreateUniform("u_color", gpu::UniformType::Vec4);
  UniformSlot(RenderUniform::Brightness) = gpu::CreateUniform("u_brightness", gpu::UniformType::Vec4);
  UniformSlot(RenderUniform::Hsl) = gpu::CreateUniform("u_hsl", gpu::UniformType::Mat4);
  UniformSlot(RenderUniform::Texture) = gpu::CreateUniform("s_texture", gpu::UniformType::Sampler);

  gpu::SetViewRect(0, 0, 0, static_cast<uint16_t>(init.width), static_cast<uint16_t>(init.height));
  gpu::SetViewMode(0, gpu::ViewMode::Sequential);
  return true;
}

// Each handle is destroyed only if it is valid and is then reset, so a second shutdown destroys
// nothing twice; the layer's own Shutdown is called every time.
void ShutdownRenderDevice() {
  for (const RenderUniform uniform :
       {RenderUniform::Texture, RenderUniform::Color, RenderUniform::Brightness, RenderUniform::Hsl}) {
    if (UniformSlot(uniform).IsValid()) {
      gpu::DestroyUniform(UniformSlot(uniform));
    }
    UniformSlot(uniform) = gpu::UniformHandle();
  }
  for (const ShaderProgram program : {ShaderProgram::ColorFill, ShaderProgram::ColoredTexture,
                                      ShaderProgram::VertexColoredTexture, ShaderProgram::NormalTexture}) {
    if (ProgramSlot(program).IsValid()) {
      gpu::DestroyProgram(ProgramSlot(program));
    }
    ProgramSlot(program) = gpu::ProgramHandle();
  }
  gpu::Shutdown();
}

uint16_t GetRenderDeviceVendorId() { return g_device.vendorId; }
void SetRenderDeviceVendorId(uint16_t vendorId) { g_device.vendorId = vendorId; }
bool IsPixelSnapping() { return g_device.pixelSnap; }
void SetPixelSnapping(bool snap) { g_device.pixelSnap = snap; }

const gpu::VertexLayout& PositionLayout() { return g_device.position; }
const gpu::VertexLayout& PositionTexLayout() { return g_device.positionTex; }
const gpu::VertexLayout& PositionTexColorLayout() { return g_device.positionTexColor; }
const gpu::VertexLayout& PositionNormalTexLayout() { return g_device.positionNormalTex; }

gpu::ProgramHandle GetShaderProgram(ShaderProgram program) { return ProgramSlot(program); }
gpu::UniformHandle GetRenderUniform(RenderUniform uniform) { return UniformSlot(uniform); }

// Stores the screen size, which GetViewHeight returns and RenderBatcher culls quads against; both
// values stay 0 until the first call.
void SetupOrthoView() {
  g_device.viewWidth = GetScreenWidthF();
  g_device.viewHeight = GetScreenHeightF();
  const Mat4 projection = Mat4::Ortho(0, g_device.viewWidth, g_device.viewHeight, 0, -1, 1);
  gpu::SetViewTransform(0, Mat4::Identity(), projection);
}

float GetViewHeight() { return g_device.viewHeight; }

void SetColorUniform(PackedColor color) {
  // Channels come from bytes 1, 2 and 3 of the PackedColor and alpha from its low byte, each
  // divided by 255. For example, 0xFF000080 gives (0, 0, 1, about 0.5).
  const float value[4] = {
      static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>((color >> 16) & 0xFF) / 255.0f,
      static_cast<float>((color >> 24) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f};
  gpu::SetUniform(UniformSlot(RenderUniform::Color), value);
}

void SetBrightnessUniform(float brightness) {
  // Maps a brightness of -1 to 1 onto 0 to 1 in the first component, so 0 gives 0.5.
  const float value[4] = {brightness * 0.5f + 0.5f, 0, 0, 0};
  gpu::SetUniform(UniformSlot(RenderUniform::Brightness), value);
}

void SetColorTransformMatrix(const Mat4& matrix) { g_device.colorTransform = matrix; }

const Mat4& GetColorTransformMatrix() { return g_device.colorTransform; }

Mat4 MakeDrawRotation(float degrees, const Vec2& centre) {
  // An angle of 0 skips the three-matrix product.
  if (degrees == 0) {
    return Mat4::Identity();
  }
  // Translation(centre) x Rotation x Translation(-centre); Multiply(r, A, B) gives B A.
  const Mat4 rotation = Mat4::Rotation(MakeAngle(degrees, kAngleDegrees), 0, 0, 1, false);
  Mat4 aroundOrigin;
  Mat4 model;
  // aroundOrigin is the shift to the origin followed by the rotation; the second product then
  // shifts back to centre.
  Mat4::Multiply(aroundOrigin, Mat4::Translation(-centre.x, -centre.y, 0), rotation);
  Mat4::Multiply(model, aroundOrigin, Mat4::Translation(centre.x, centre.y, 0));
  return model;
}

void SetDrawRotation(float degrees, const Vec2& centre) {
  gpu::SetTransform(MakeDrawRotation(degrees, centre));
}

float GetOrientationDegrees() {
  // Only orientation values 2, 3 and 4 turn the view; any other value gives 0.
  switch (GetScreenOrientation()) {
    case 2: return 180;
    case 3: return -90;
    case 4: return 90;
    default: return 0;
  }
}

void ResetRenderDeviceState() {
  ShutdownRenderDevice();
  ClearRenderStacks();
  // Assigning a default device also turns pixel snapping off, sets the vendor id and view size to
  // 0, and returns the colour transform to its unset value.
  g_device = RenderDevice();
}
