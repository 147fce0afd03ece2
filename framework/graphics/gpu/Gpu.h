#pragma once

#include <cstdint>

#include "core/Mat4.h"
#include "graphics/gpu/Handles.h"
#include "graphics/gpu/Memory.h"
#include "graphics/gpu/RenderState.h"
#include "graphics/gpu/TextureFormat.h"
#include "graphics/gpu/VertexLayout.h"

// The GPU layer: everything the framework draws goes through these calls.
//
// A frame is a sequence of draws. For each draw the caller sets what it needs (vertices from a
// transient buffer, textures, uniforms, state, transform, scissor, stencil) and calls Submit,
// which draws and then forgets the per-draw settings; uniform values and views persist. Frame
// ends the frame: it presents it and frees the transient buffers.
//
// A frame's transient vertex storage is where the GPU reads the frame's vertices, so writing a
// transient buffer is its upload; a VertexStream (VertexStream.h) grows a vertex list in place
// there.
//
// Backends (one file each, behind one internal interface):
//   recording  draws nothing; records every submit with its full state and keeps texture
//              contents. Renderer type None, host builds, and the tests of the portable code.
//   gl         OpenGL 3.3 core through WGL on the window given as platform data (Windows).
//
// Everything runs on the main thread. Calls made while the layer is not initialised do
// nothing (creators return invalid handles); invalid or stale handles are logged and ignored.
namespace gpu {

// The renderer numbers are part of the interface.
enum class RendererType : uint8_t {
  None = 0,  // no GPU: the recording backend
  Direct3D9 = 1,
  Direct3D11 = 2,
  Direct3D12 = 3,
  Gnm = 4,
  Metal = 5,
  Nvn = 6,
  OpenGLES = 7,
  OpenGL = 8,
  Vulkan = 9,
  Count
};

enum class UniformType : uint8_t {
  Sampler = 0,  // names a texture stage (see SetTexture)
  Vec4 = 1,     // four floats
  Mat4 = 2,     // sixteen floats, column-major
};

using ViewId = uint16_t;
constexpr ViewId kViewCount = 1;  // the framework draws on view 0 only

enum class ViewMode : uint8_t {
  Default,     // the layer may reorder the view's draws (this one never does)
  Sequential,  // draws are rendered in submission order
};

constexpr int kTextureStageCount = 4;
constexpr uint32_t kTransientVertexBytes = 16 * 1024 * 1024;  // per frame
constexpr uint32_t kTransientIndexCount = 2 * 1024 * 1024;    // 16-bit indices per frame

// The window to draw into (a Windows HWND); the recording backend needs none.
struct PlatformData {
  void* nativeWindow = nullptr;
};

struct InitRecord {
  RendererType type = RendererType::OpenGL;
  uint32_t width = 0;  // back buffer size in pixels
  uint32_t height = 0;
  // When its window is null, the platform data of the last SetPlatformData is used.
  PlatformData platformData;
};

struct Caps {
  RendererType rendererType = RendererType::None;
  uint16_t vendorId = 0;  // PCI vendor id of the GPU (0x8086 Intel, 0x10DE NVIDIA, 0x1002 AMD); 0 unknown
  uint32_t maxTextureSize = 0;
};

// The state of a view; draws are clipped to its rectangle and transformed by proj x view.
struct ViewState {
  uint16_t x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the top of the window
  ViewMode mode = ViewMode::Default;
  Mat4 view = Mat4::Identity();
  Mat4 proj = Mat4::Identity();
};

// Vertex storage valid until the end of the frame, starting on a 16-byte boundary. Fill data,
// then pass it to SetVertexBuffer.
// The storage of a frame stays as it is until the frame after it ends.
struct TransientVertexBuffer {
  uint8_t* data = nullptr;
  uint32_t size = 0;    // bytes
  uint32_t offset = 0;  // of data in the frame's transient storage
  VertexLayout layout;
};

// 16-bit index storage valid until the end of the frame.
struct TransientIndexBuffer {
  uint16_t* data = nullptr;
  uint32_t count = 0;
  uint32_t offset = 0;  // in indices, within the frame's transient storage
};

// ---- Start and stop ----

// Remembers the window that the next Init draws into when its record names none.
void SetPlatformData(const PlatformData& data);
// The renderer that a request is served by: None and the types this build has a backend for
// stay; any other request falls back to OpenGL.
RendererType ResolveRendererType(RendererType requested);
// While on, Init takes the recording backend for every renderer type (it still resolves and
// reports the type, so that shader folders follow it). On by default in builds without a GPU
// backend (host); the tests of the portable code turn it on everywhere.
void UseRecordingBackend(bool on);
bool IsUsingRecordingBackend();
// Starts the layer. False (and a log line) when the backend cannot start or the layer is
// already running.
bool Init(const InitRecord& init);
// Destroys every resource and stops the layer; nothing happens when it is not running.
void Shutdown();
bool IsInitialized();
// The renderer in use; None while the layer is not running.
RendererType GetRendererType();
const Caps& GetCaps();

// ---- Shaders and programs ----

// Creates a shader from a shader file (ShaderFile.h). Invalid handle (and a log line) when the
// bytes are not a shader file or the backend rejects the code.
ShaderHandle CreateShader(Memory code);
void DestroyShader(ShaderHandle shader);
// Links a vertex and a fragment shader. With destroyShaders the program takes over both
// shaders and destroys them with itself.
ProgramHandle CreateProgram(ShaderHandle vertex, ShaderHandle fragment, bool destroyShaders);
void DestroyProgram(ProgramHandle program);

// ---- Uniforms ----

// A named uniform of one element, zero until set. Creating an existing name again gives the
// same handle (each create needs its destroy); under another type it gives an invalid one.
// Shaders find their uniforms by name; "u_modelViewProj" (mat4) is filled by the layer.
UniformHandle CreateUniform(const char* name, UniformType type);
void DestroyUniform(UniformHandle uniform);
// Stores the value (4 floats for Vec4, 16 for Mat4) for every later draw until set again.
void SetUniform(UniformHandle uniform, const float* value);

// ---- Textures ----

// A 2D texture with a full mip chain when hasMips. Initial pixels, when given, are level 0
// followed by the further levels, tightly packed; levels without data start zero-filled.
// Invalid handle for an unknown format or a size of 0 or above Caps::maxTextureSize.
TextureHandle CreateTexture2D(uint16_t width, uint16_t height, bool hasMips, TextureFormat format,
                              Memory initial = Memory());
// Replaces a rectangle of one mip level; rows are pitch bytes apart in pixels (0: tightly
// packed). Rejected with a log line, changing nothing, when the rectangle leaves the level,
// the memory is too small, or the format takes no uploads.
bool UpdateTexture2D(TextureHandle texture, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, Memory pixels, uint32_t pitch = 0);
void DestroyTexture(TextureHandle texture);

// ---- Transient buffers ----

// Vertices that can still be allocated this frame with the layout.
uint32_t GetAvailTransientVertexBuffer(uint32_t count, const VertexLayout& layout);
// Allocates count vertices; false (buffer emptied) when the frame's storage is used up.
bool AllocTransientVertexBuffer(TransientVertexBuffer& buffer, uint32_t count, const VertexLayout& layout);
uint32_t GetAvailTransientIndexBuffer(uint32_t count);
bool AllocTransientIndexBuffer(TransientIndexBuffer& buffer, uint32_t count);

// ---- Views ----

void SetViewRect(ViewId view, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void SetViewMode(ViewId view, ViewMode mode);
void SetViewTransform(ViewId view, const Mat4& viewMatrix, const Mat4& projection);
// The view's current state (a default state for an unknown view).
const ViewState& GetViewState(ViewId view);

// ---- The next draw (forgotten after each Submit) ----

// The model transform; identity when not set.
void SetTransform(const Mat4& model);
// Clips the draw to a rectangle in window pixels, y down.
void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
// Stencil for front faces and for back faces; back kStencilNone applies front to both.
void SetStencil(uint32_t front, uint32_t back = kStencilNone);
// Render state (RenderState.h); kStateDefault when not set.
void SetState(uint64_t state);
// Vertices [start, start + count) of the buffer; counts beyond the buffer are cut to it.
void SetVertexBuffer(const TransientVertexBuffer& buffer, uint32_t start, uint32_t count);
// Indices [first, first + count) of the buffer, drawn instead of the vertices in order.
void SetIndexBuffer(const TransientIndexBuffer& buffer, uint32_t first, uint32_t count);
// Binds a texture to a stage (0 to kTextureStageCount - 1) and points the sampler uniform at
// it; flags are sampler flags (RenderState.h).
void SetTexture(uint8_t stage, UniformHandle sampler, TextureHandle texture, uint32_t flags);

// Draws with the program and everything set since the last submit. A draw without vertices
// or with an invalid program draws nothing. depth is kept for recordings only.
void Submit(ViewId view, ProgramHandle program, uint32_t depth = 0);

// Ends the frame: presents it, frees the transient buffers. Returns the number of the frame
// that starts.
uint32_t Frame();

}  // namespace gpu
