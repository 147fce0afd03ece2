/*
 * Validates every call into the graphics layer and keeps the bookkeeping a backend needs, in one
 * global Context created by Init and dropped by Shutdown. The context holds handle pools with
 * per-handle records for shaders, programs, textures and uniforms, the view states, the frame's
 * transient vertex and index storage, and the draw call being built. Draw state is set piece by
 * piece, handed to the backend by Submit and then reset; Frame presents, takes the backend's new
 * vertex storage, empties both transient stores and rehomes vertex streams. Shaders are counted by
 * the programs using them, uniforms by name, and each program's declared uniforms are resolved
 * again whenever a uniform appears or goes. Every entry point returns quietly, or with an invalid
 * handle, when no context exists.
 */
#include "graphics/gpu/Gpu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/gpu/Backend.h"
#include "graphics/gpu/HandlePool.h"
#include "graphics/gpu/VertexStream.h"
#include "runtime/LogMessage.h"

namespace gpu {

namespace {

using detail::Backend;
using detail::DrawCall;
using detail::DrawUniform;
using detail::kModelViewProjName;
using detail::TextureDesc;

// Each record vector in Context is sized to its pool's capacity, so a handle index from a pool
// indexes its record directly.
constexpr uint16_t kShaderCapacity = 512;
constexpr uint16_t kProgramCapacity = 512;
constexpr uint16_t kTextureCapacity = 4096;
constexpr uint16_t kUniformCapacity = 512;
constexpr uint32_t kTransientAlignment = 16;

// Which renderer types this layer serves itself; every other request falls back to OpenGL.
constexpr bool kServedRendererTypes[] = {
    true,   // None: recording
    false,  // Direct3D9
    false,  // Direct3D11
    false,  // Direct3D12
    false,  // Gnm
    false,  // Metal
    false,  // Nvn
    false,  // OpenGLES
    true,   // OpenGL
    false,  // Vulkan
};
// The table is indexed by RendererType's numeric value, so it needs exactly one entry per
// enumerator.
static_assert(std::size(kServedRendererTypes) == static_cast<size_t>(RendererType::Count),
              "one entry per renderer type");

struct ShaderRecord {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderUniform> uniforms;
  // A shader is destroyed only once creatorHolds is false and this count is 0; see
  // DestroyShaderWhenUnused.
  int programReferences = 0;
  bool creatorHolds = false;  // until DestroyShader, or the destruction of a program owning it
};

struct ProgramRecord {
  ShaderHandle vertex;
  ShaderHandle fragment;
  // Set from CreateProgram's destroyShaders; destroying the program then also drops the creator's
  // hold on both shaders.
  bool ownsShaders = false;
  std::vector<ShaderUniform> declared;
  std::vector<DrawUniform> uniforms;  // declared, resolved to uniform handles
};

struct UniformRecord {
  std::string name;
  UniformType type = UniformType::Vec4;
  // CreateUniform calls for this name minus DestroyUniform calls; the record is freed when it
  // reaches 0.
  int references = 0;
  // Sixteen floats fit a Mat4; a Vec4 uses the first four.
  std::array<float, 16> value{};
};

struct Context {
  std::unique_ptr<Backend> backend;
  Caps caps;

  HandlePool shaderHandles{kShaderCapacity};
  HandlePool programHandles{kProgramCapacity};
  HandlePool textureHandles{kTextureCapacity};
  HandlePool uniformHandles{kUniformCapacity};
  std::vector<ShaderRecord> shaders = std::vector<ShaderRecord>(kShaderCapacity);
  std::vector<ProgramRecord> programs = std::vector<ProgramRecord>(kProgramCapacity);
  std::vector<TextureDesc> textures = std::vector<TextureDesc>(kTextureCapacity);
  std::vector<UniformRecord> uniforms = std::vector<UniformRecord>(kUniformCapacity);
  // Each live uniform's name to its handle index, so creating the same name again shares one
  // record.
  std::unordered_map<std::string, uint16_t> uniformByName;

  std::array<ViewState, kViewCount> views{};

  uint8_t* transientVertices = nullptr;  // the backend's, for the frame under way
  uint32_t transientVertexBytesUsed = 0;
  // Index storage belongs to the front end and is reused every frame, unlike vertex storage, which
  // the backend hands out per frame.
  std::unique_ptr<uint16_t[]> transientIndices{new uint16_t[kTransientIndexCount]};
  uint32_t transientIndicesUsed = 0;
  // Keeps the shortage message to once a frame; Frame clears it.
  bool transientShortageLogged = false;

  DrawCall draw;
  // DrawCall's layout pointer refers to this copy, so the caller's buffer need not outlive the
  // next Submit.
  VertexLayout drawLayout;  // the layout the next draw's vertices use
  uint32_t frame = 0;
};

// The only live context; null before Init, after a failed Init and after Shutdown.
std::unique_ptr<Context> g_context;
// Used by Init when the InitRecord gives no native window.
PlatformData g_platformData;
// When set, Init does not try the OpenGL backend.
bool g_recordingOnly = false;
// Returned by GetCaps and GetViewState when there is no context or no such view, so callers always
// get a reference.
const Caps kNoCaps;
const ViewState kNoView;

// Rounds up to a multiple of alignment: 17 with alignment 16 gives 32, while 32 stays 32.
uint32_t AlignUp(uint32_t value, uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// How many floats SetUniform copies for each type; a sampler carries none.
uint32_t UniformFloatCount(UniformType type) {
  switch (type) {
    case UniformType::Vec4: return 4;
    case UniformType::Mat4: return 16;
    case UniformType::Sampler: return 0;
  }
  return 0;
}

// Logs a dead handle with the name of the public call that received it.
template <typename H>
bool IsAlive(const HandlePool& pool, H handle, const char* call) {
  if (pool.IsAlive(handle.idx)) {
    return true;
  }
  LogMessage("gpu::%s: handle %u is not alive", call, handle.idx);
  return false;
}

// Rebuilds program.uniforms in declared order, one entry per declared uniform; the handle is set
// only when a uniform of the same name and type exists. u_modelViewProj is never matched, since
// the layer fills it without a uniform record.
void ResolveProgramUniforms(Context& c, ProgramRecord& program) {
  program.uniforms.clear();
  for (const ShaderUniform& declared : program.declared) {
    DrawUniform uniform;
    // Points into program.declared, so that vector must stay unchanged while these entries are in
    // use.
    uniform.declared = &declared;
    const auto found = c.uniformByName.find(declared.name);
    if (declared.name != kModelViewProjName && found != c.uniformByName.end() &&
        c.uniforms[found->second].type == declared.type) {
      uniform.handle.idx = found->second;
    }
    program.uniforms.push_back(uniform);
  }
}

// Run after the set of uniforms changes, since a name appearing or going changes what each live
// program resolves to.
void ResolveAllProgramUniforms(Context& c) {
  for (uint16_t i = 0; i < kProgramCapacity; ++i) {
    if (c.programHandles.IsAlive(i)) {
      ResolveProgramUniforms(c, c.programs[i]);
    }
  }
}

// Does nothing while the creator or any program still holds the shader; otherwise destroys it in
// the backend, clears its record and frees its handle.
void DestroyShaderWhenUnused(Context& c, ShaderHandle shader) {
  ShaderRecord& record = c.shaders[shader.idx];
  if (record.creatorHolds || record.programReferences > 0) {
    return;
  }
  c.backend->DestroyShader(shader);
  record = ShaderRecord();
  c.shaderHandles.Free(shader.idx);
}

// The shaders' uniforms without repeats; false when one name is declared with two types.
bool MergeUniforms(const ShaderRecord& vertex, const ShaderRecord& fragment,
                   std::vector<ShaderUniform>& merged) {
  // Vertex uniforms come first, then fragment-only ones, which fixes the order DrawCall uses:
  // vertex {a, b} and fragment {b, c} give {a, b, c}.
  merged = vertex.uniforms;
  for (const ShaderUniform& uniform : fragment.uniforms) {
    const auto same = std::find_if(merged.begin(), merged.end(),
                                   [&uniform](const ShaderUniform& u) { return u.name == uniform.name; });
    if (same == merged.end()) {
      merged.push_back(uniform);
    } else if (same->type != uniform.type) {
      LogMessage("gpu::CreateProgram: uniform %s has two types", uniform.name.c_str());
      return false;
    }
  }
  return true;
}

// Once per frame, however many allocations fail.
void LogTransientShortage(Context& c) {
  if (!c.transientShortageLogged) {
    LogMessage("gpu: the frame's transient buffer storage is used up; draws are dropped");
    c.transientShortageLogged = true;
  }
}

}  // namespace

// ---- Start and stop ----

void SetPlatformData(const PlatformData& data) { g_platformData = data; }

// Out-of-range values and unserved types fall back to OpenGL: Vulkan gives OpenGL, while None
// stays None.
RendererType ResolveRendererType(RendererType requested) {
  const auto index = static_cast<size_t>(requested);
  if (index < std::size(kServedRendererTypes) && kServedRendererTypes[index]) {
    return requested;
  }
  return RendererType::OpenGL;
}

void UseRecordingBackend(bool on) { g_recordingOnly = on; }

// A second Init fails and leaves the running context as it is.
bool Init(const InitRecord& init) {
  if (g_context) {
    LogMessage("gpu::Init: the layer is already running");
    return false;
  }
  InitRecord record = init;
  record.type = ResolveRendererType(init.type);
  // Platform data from SetPlatformData fills in when the record gives no native window.
  if (record.platformData.nativeWindow == nullptr) {
    record.platformData = g_platformData;
  }
  std::unique_ptr<Backend> backend;
  // None or recording-only mode skips OpenGL, and the recording backend also covers a null result
  // from CreateGlBackend.
  if (record.type != RendererType::None && !g_recordingOnly) {
    backend = detail::CreateGlBackend();
  }
  if (!backend) {
    backend = detail::CreateRecordingBackend();
  }
  auto context = std::make_unique<Context>();
  // Set before the backend fills the rest of caps.
  context->caps.rendererType = record.type;
  // On failure the backend and the new context are released and g_context stays null.
  if (!backend->Init(record, context->caps)) {
    LogMessage("gpu::Init: the backend for renderer %d did not start", static_cast<int>(record.type));
    return false;
  }
  context->backend = std::move(backend);
  // The first frame's transient vertex storage.
  context->transientVertices = context->backend->TransientVertices();
  for (ViewState& view : context->views) {
    // Every view starts covering the whole requested size, clamped to 16 bits.
    view.width = static_cast<uint16_t>(std::min<uint32_t>(record.width, 0xFFFF));
    view.height = static_cast<uint16_t>(std::min<uint32_t>(record.height, 0xFFFF));
  }
  // Published only when everything has started, so IsInitialized stays false after any failure.
  g_context = std::move(context);
  return true;
}

void Shutdown() {
  // g_context becomes null at once; the context and its backend are released when ending goes out
  // of scope, after RehomeAll.
  std::unique_ptr<Context> ending = std::move(g_context);
  if (ending) {
    VertexStreamStorage::RehomeAll();  // while the storage they leave still exists
  }
}

bool IsInitialized() { return g_context != nullptr; }

RendererType GetRendererType() { return g_context ? g_context->caps.rendererType : RendererType::None; }

const Caps& GetCaps() { return g_context ? g_context->caps : kNoCaps; }

// ---- Shaders and programs ----

ShaderHandle CreateShader(Memory code) {
  // Every failure path returns an invalid handle.
  ShaderHandle handle;
  if (!g_context) {
    return handle;
  }
  Context& c = *g_context;
  ShaderFile file;
  // The reason logged for an empty buffer, for which the parser is not called.
  std::string fault = "no bytes";
  if (code.IsEmpty() || !ParseShaderFile(code.Data(), code.Size(), file, fault)) {
    LogMessage("gpu::CreateShader: not a shader file (%s)", fault.c_str());
    return handle;
  }
  // The handle is taken before the backend call and given back if the backend fails.
  handle.idx = c.shaderHandles.Alloc();
  if (!handle.IsValid()) {
    LogMessage("gpu::CreateShader: no free shader handle");
    return handle;
  }
  if (!c.backend->CreateShader(handle, file)) {
    c.shaderHandles.Free(handle.idx);
    return ShaderHandle();
  }
  // creatorHolds starts true and is dropped by the creator's DestroyShader.
  c.shaders[handle.idx] = ShaderRecord{file.stage, std::move(file.uniforms), 0, true};
  return handle;
}

void DestroyShader(ShaderHandle shader) {
  // Drops only the creator's hold; the shader lives on while programs still use it.
  if (g_context && IsAlive(g_context->shaderHandles, shader, "DestroyShader")) {
    g_context->shaders[shader.idx].creatorHolds = false;
    DestroyShaderWhenUnused(*g_context, shader);
  }
}

ProgramHandle CreateProgram(ShaderHandle vertex, ShaderHandle fragment, bool destroyShaders) {
  ProgramHandle handle;
  if (!g_context) {
    return handle;
  }
  Context& c = *g_context;
  // An invalid shader (a missing file, say) quietly makes an invalid program.
  if (!c.shaderHandles.IsAlive(vertex.idx) || !c.shaderHandles.IsAlive(fragment.idx)) {
    return handle;
  }
  const ShaderRecord& vs = c.shaders[vertex.idx];
  const ShaderRecord& fs = c.shaders[fragment.idx];
  std::vector<ShaderUniform> declared;
  // Order matters: the first shader must be a vertex shader and the second a fragment shader.
  if (vs.stage != ShaderStage::Vertex || fs.stage != ShaderStage::Fragment) {
    LogMessage("gpu::CreateProgram: shaders of the wrong stages");
    return handle;
  }
  // Conflicting uniform types make no program; MergeUniforms logs the name.
  if (!MergeUniforms(vs, fs, declared)) {
    return handle;
  }
  handle.idx = c.programHandles.Alloc();
  if (!handle.IsValid()) {
    LogMessage("gpu::CreateProgram: no free program handle");
    return handle;
  }
  if (!c.backend->CreateProgram(handle, vertex, fragment, declared)) {
    c.programHandles.Free(handle.idx);
    return ProgramHandle();
  }
  // Shaders are counted only after the backend accepted the program, so a failure leaves them
  // untouched.
  ++c.shaders[vertex.idx].programReferences;
  ++c.shaders[fragment.idx].programReferences;
  ProgramRecord& program = c.programs[handle.idx];
  // declared is moved into the record before resolving, so the DrawUniform entries point into the
  // record's own vector.
  program = ProgramRecord{vertex, fragment, destroyShaders, std::move(declared), {}};
  ResolveProgramUniforms(c, program);
  return handle;
}

void DestroyProgram(ProgramHandle program) {
  if (!g_context || !IsAlive(g_context->programHandles, program, "DestroyProgram")) {
    return;
  }
  Context& c = *g_context;
  // The record is moved out and its slot reset first, so the shader handles stay readable while
  // the slot is already clean.
  const ProgramRecord record = std::move(c.programs[program.idx]);
  c.programs[program.idx] = ProgramRecord();
  c.backend->DestroyProgram(program);
  c.programHandles.Free(program.idx);
  for (const ShaderHandle shader : {record.vertex, record.fragment}) {
    ShaderRecord& shaderRecord = c.shaders[shader.idx];
    --shaderRecord.programReferences;
    // With destroyShaders set at creation, the program also gives up the creator's hold, so each
    // shader goes once no other program uses it.
    if (record.ownsShaders) {
      shaderRecord.creatorHolds = false;
    }
    DestroyShaderWhenUnused(c, shader);
  }
}

// ---- Uniforms ----

UniformHandle CreateUniform(const char* name, UniformType type) {
  UniformHandle handle;
  if (!g_context) {
    return handle;
  }
  Context& c = *g_context;
  // Creating an existing name returns the same handle with one more reference, but only with the
  // same type.
  const auto existing = c.uniformByName.find(name);
  if (existing != c.uniformByName.end()) {
    UniformRecord& record = c.uniforms[existing->second];
    if (record.type != type) {
      LogMessage("gpu::CreateUniform: %s exists with another type", name);
      return handle;
    }
    ++record.references;
    handle.idx = existing->second;
    return handle;
  }
  handle.idx = c.uniformHandles.Alloc();
  if (!handle.IsValid()) {
    LogMessage("gpu::CreateUniform: no free uniform handle");
    return handle;
  }
  // A new uniform starts with an all-zero value and one reference.
  c.uniforms[handle.idx] = UniformRecord{name, type, 1, {}};
  c.uniformByName.emplace(name, handle.idx);
  // Programs created before this uniform now pick up its handle.
  ResolveAllProgramUniforms(c);
  return handle;
}

void DestroyUniform(UniformHandle uniform) {
  if (!g_context || !IsAlive(g_context->uniformHandles, uniform, "DestroyUniform")) {
    return;
  }
  Context& c = *g_context;
  UniformRecord& record = c.uniforms[uniform.idx];
  // Only the last DestroyUniform releases the record; earlier ones just drop a reference.
  if (--record.references > 0) {
    return;
  }
  // Erased by name before the record is cleared, since clearing empties the name.
  c.uniformByName.erase(record.name);
  record = UniformRecord();
  c.uniformHandles.Free(uniform.idx);
  // Programs lose this handle, so their entries for it draw with null values.
  ResolveAllProgramUniforms(c);
}

void SetUniform(UniformHandle uniform, const float* value) {
  if (!g_context || !IsAlive(g_context->uniformHandles, uniform, "SetUniform")) {
    return;
  }
  UniformRecord& record = g_context->uniforms[uniform.idx];
  // Copies 4 floats for a Vec4, 16 for a Mat4 and none for a sampler; value must hold at least
  // that many.
  std::memcpy(record.value.data(), value, UniformFloatCount(record.type) * sizeof(float));
}

// ---- Textures ----

TextureHandle CreateTexture2D(uint16_t width, uint16_t height, bool hasMips, TextureFormat format,
                              Memory initial) {
  TextureHandle handle;
  if (!g_context) {
    return handle;
  }
  Context& c = *g_context;
  // Both sides must be from 1 up to the backend's maxTextureSize.
  if (!IsKnownTextureFormat(format) || width == 0 || height == 0 || width > c.caps.maxTextureSize ||
      height > c.caps.maxTextureSize) {
    LogMessage("gpu::CreateTexture2D: %ux%u in format %d rejected", width, height, static_cast<int>(format));
    return handle;
  }
  handle.idx = c.textureHandles.Alloc();
  if (!handle.IsValid()) {
    LogMessage("gpu::CreateTexture2D: no free texture handle");
    return handle;
  }
  TextureDesc desc;
  desc.width = width;
  desc.height = height;
  desc.format = format;
  if (hasMips) {
    // Counts levels down to 1 pixel on the larger axis: 256x64 gives 9 levels, 256 down to 1, with
    // the smaller axis clamped at 1.
    while ((std::max(width, height) >> desc.mipCount) > 0) {
      ++desc.mipCount;
    }
  }
  // Kept for UpdateTexture2D's format and bounds checks.
  c.textures[handle.idx] = desc;
  c.backend->CreateTexture(handle, desc);

  const uint32_t bytesPerPixel = TextureBytesPerPixel(format);
  // The texture is still created and returned when its initial pixels cannot be used.
  if (!initial.IsEmpty() && bytesPerPixel == 0) {
    LogMessage("gpu::CreateTexture2D: format %d takes no pixels; the texture stays empty",
               static_cast<int>(format));
    return handle;
  }
  uint32_t position = 0;
  // Initial pixels fill levels in order until they run out; unfilled levels stay zero. At 4 bytes
  // a pixel, a 4x4 texture with mips takes 64 + 16 + 4 bytes.
  for (uint8_t mip = 0; mip < desc.mipCount && position < initial.Size(); ++mip) {
    const uint16_t w = detail::MipExtent(width, mip);
    const uint16_t h = detail::MipExtent(height, mip);
    const uint32_t levelBytes = uint32_t{w} * h * bytesPerPixel;
    // A level is uploaded only when all of its bytes are present; the levels before it stay
    // filled.
    if (initial.Size() - position < levelBytes) {
      LogMessage("gpu::CreateTexture2D: the initial pixels end inside level %u", mip);
      break;
    }
    c.backend->UpdateTexture(handle, mip, 0, 0, w, h, initial.Data() + position);
    position += levelBytes;
  }
  return handle;
}

bool UpdateTexture2D(TextureHandle texture, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, Memory pixels, uint32_t pitch) {
  if (!g_context || !IsAlive(g_context->textureHandles, texture, "UpdateTexture2D")) {
    return false;
  }
  Context& c = *g_context;
  const TextureDesc& desc = c.textures[texture.idx];
  const uint32_t bytesPerPixel = TextureBytesPerPixel(desc.format);
  const uint32_t rowBytes = uint32_t{width} * bytesPerPixel;
  // A pitch of 0 means tightly packed rows.
  if (pitch == 0) {
    pitch = rowBytes;
  }
  // The rectangle must lie inside the chosen level, with sums in 32 bits so x + width cannot wrap.
  const bool inside = mip < desc.mipCount && width > 0 && height > 0 &&
                      uint32_t{x} + width <= detail::MipExtent(desc.width, mip) &&
                      uint32_t{y} + height <= detail::MipExtent(desc.height, mip);
  // The last row needs only rowBytes, not a whole pitch: 3 rows of 40 bytes at pitch 64 need 64 *
  // 2 + 40 = 168 bytes. inside already excludes height 0, for which height - 1 would wrap.
  const uint64_t needed = uint64_t{pitch} * (height - 1u) + rowBytes;
  if (bytesPerPixel == 0 || !inside || pitch < rowBytes || pixels.IsEmpty() || pixels.Size() < needed) {
    LogMessage("gpu::UpdateTexture2D: level %u rectangle (%u, %u) %ux%u with %u bytes rejected", mip, x, y,
               width, height, pixels.Size());
    return false;
  }
  // Packed rows go straight to the backend, which takes tightly packed pixels.
  if (pitch == rowBytes) {
    c.backend->UpdateTexture(texture, mip, x, y, width, height, pixels.Data());
    return true;
  }
  // Otherwise each row is copied into a packed buffer, dropping the padding after it.
  std::vector<uint8_t> packed(size_t{rowBytes} * height);
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(packed.data() + size_t{row} * rowBytes, pixels.Data() + size_t{row} * pitch, rowBytes);
  }
  c.backend->UpdateTexture(texture, mip, x, y, width, height, packed.data());
  return true;
}

// The description slot stays as it is until the next CreateTexture2D on that index overwrites it.
void DestroyTexture(TextureHandle texture) {
  if (g_context && IsAlive(g_context->textureHandles, texture, "DestroyTexture")) {
    g_context->backend->DestroyTexture(texture);
    g_context->textureHandles.Free(texture.idx);
  }
}

// ---- Transient buffers ----

uint32_t GetAvailTransientVertexBuffer(uint32_t count, const VertexLayout& layout) {
  // A zero stride would divide by zero below, so it reports no room.
  const uint32_t stride = layout.GetStride();
  if (!g_context || stride == 0) {
    return 0;
  }
  // Room is counted from the aligned start the next reservation would use: 100 bytes used gives a
  // start of 112.
  const uint32_t start = AlignUp(g_context->transientVertexBytesUsed, kTransientAlignment);
  const uint32_t free = start < kTransientVertexBytes ? kTransientVertexBytes - start : 0;
  return std::min(count, free / stride);
}

namespace detail {

// Reserves bytes from the aligned end of the used storage and reports the start offset; null when
// they do not fit. With 100 bytes used, 48 requested gives offset 112 and 160 used.
uint8_t* ReserveTransientRange(uint64_t bytes, uint32_t& offset) {
  if (!g_context || bytes == 0) {
    return nullptr;
  }
  Context& c = *g_context;
  const uint32_t start = AlignUp(c.transientVertexBytesUsed, kTransientAlignment);
  // Written as a subtraction so a large request cannot overflow the comparison.
  if (start > kTransientVertexBytes || bytes > kTransientVertexBytes - start) {
    return nullptr;
  }
  c.transientVertexBytesUsed = start + static_cast<uint32_t>(bytes);
  offset = start;
  return c.transientVertices + start;
}

// Grows or shrinks a range only when it is the last one reserved, so nothing reserved after it is
// overwritten.
bool ResizeLastTransientRange(uint32_t offset, uint64_t bytes, uint64_t newBytes) {
  if (!g_context || uint64_t{offset} + bytes != g_context->transientVertexBytesUsed ||
      newBytes > kTransientVertexBytes - offset) {
    return false;
  }
  g_context->transientVertexBytesUsed = offset + static_cast<uint32_t>(newBytes);
  return true;
}

}  // namespace detail

// The buffer is emptied first, so after a failure SetVertexBuffer rejects it.
bool AllocTransientVertexBuffer(TransientVertexBuffer& buffer, uint32_t count, const VertexLayout& layout) {
  buffer = TransientVertexBuffer();
  if (!g_context || count == 0) {
    return false;
  }
  const uint64_t bytes = uint64_t{count} * layout.GetStride();
  uint8_t* data = detail::ReserveTransientRange(bytes, buffer.offset);
  if (data == nullptr) {
    LogTransientShortage(*g_context);  // once a frame
    return false;
  }
  buffer.data = data;
  buffer.size = static_cast<uint32_t>(bytes);
  buffer.layout = layout;
  return true;
}

uint32_t GetAvailTransientIndexBuffer(uint32_t count) {
  // transientIndicesUsed never passes kTransientIndexCount, since allocation checks the room
  // first, so the subtraction cannot wrap.
  return g_context ? std::min(count, kTransientIndexCount - g_context->transientIndicesUsed) : 0;
}

bool AllocTransientIndexBuffer(TransientIndexBuffer& buffer, uint32_t count) {
  buffer = TransientIndexBuffer();
  if (!g_context || count == 0) {
    return false;
  }
  Context& c = *g_context;
  if (GetAvailTransientIndexBuffer(count) < count) {
    LogTransientShortage(c);
    return false;
  }
  // Indices are handed out in order with no alignment; offset counts indices, not bytes.
  buffer.offset = c.transientIndicesUsed;
  buffer.count = count;
  buffer.data = c.transientIndices.get() + buffer.offset;
  c.transientIndicesUsed += count;
  return true;
}

// ---- Views ----

namespace {

// Null when there is no context or the view id is out of range.
ViewState* FindView(ViewId view, const char* call) {
  if (!g_context) {
    return nullptr;
  }
  if (view >= kViewCount) {
    LogMessage("gpu::%s: there is no view %u", call, view);
    return nullptr;
  }
  return &g_context->views[view];
}

}  // namespace

void SetViewRect(ViewId view, uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  if (ViewState* state = FindView(view, "SetViewRect")) {
    state->x = x;
    state->y = y;
    state->width = width;
    state->height = height;
  }
}

void SetViewMode(ViewId view, ViewMode mode) {
  if (ViewState* state = FindView(view, "SetViewMode")) {
    state->mode = mode;
  }
}

void SetViewTransform(ViewId view, const Mat4& viewMatrix, const Mat4& projection) {
  if (ViewState* state = FindView(view, "SetViewTransform")) {
    state->view = viewMatrix;
    state->proj = projection;
  }
}

// A missing context or view gives a default view state rather than null.
const ViewState& GetViewState(ViewId view) {
  return g_context && view < kViewCount ? g_context->views[view] : kNoView;
}

// ---- The next draw ----

void SetTransform(const Mat4& model) {
  // Holds for the next Submit only, which resets it to identity.
  if (g_context) {
    g_context->draw.model = model;
  }
}

void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  if (g_context) {
    // The scissor stays on until the next Submit resets the draw.
    g_context->draw.hasScissor = true;
    g_context->draw.scissor = {x, y, width, height};
  }
}

void SetStencil(uint32_t front, uint32_t back) {
  if (g_context) {
    g_context->draw.stencilFront = front;
    g_context->draw.stencilBack = back;
  }
}

void SetState(uint64_t state) {
  if (g_context) {
    g_context->draw.state = state;
  }
}

void SetVertexBuffer(const TransientVertexBuffer& buffer, uint32_t start, uint32_t count) {
  if (!g_context) {
    return;
  }
  Context& c = *g_context;
  DrawCall& draw = c.draw;
  const uint32_t stride = buffer.layout.GetStride();
  // Only a buffer of this frame's storage is accepted: anything else would read stale bytes.
  const bool ofThisFrame = buffer.data != nullptr && stride != 0 &&
                           buffer.data == c.transientVertices + buffer.offset &&
                           uint64_t{buffer.offset} + buffer.size <= c.transientVertexBytesUsed;
  // Whole vertices in the buffer: 100 bytes at stride 24 give 4.
  const uint32_t available = ofThisFrame ? buffer.size / stride : 0;
  // A start past the end clears the vertices without a log line, so the next Submit draws nothing.
  if (!ofThisFrame || start >= available) {
    if (!ofThisFrame) {
      LogMessage("gpu::SetVertexBuffer: not a transient buffer of this frame");
    }
    draw.vertices = nullptr;
    draw.vertexCount = 0;
    return;
  }
  c.drawLayout = buffer.layout;
  draw.layout = &c.drawLayout;
  // The offset is kept both in bytes into the storage and as a pointer for the backend.
  draw.vertexOffset = buffer.offset + start * stride;
  draw.vertices = c.transientVertices + draw.vertexOffset;
  // Clamped to what remains after start: 10 vertices, start 7 and count 5 give 3.
  draw.vertexCount = std::min(count, available - start);
}

void SetIndexBuffer(const TransientIndexBuffer& buffer, uint32_t first, uint32_t count) {
  if (!g_context) {
    return;
  }
  Context& c = *g_context;
  DrawCall& draw = c.draw;
  // The same frame check as for vertices, against the front end's own index storage.
  const bool ofThisFrame = buffer.data != nullptr &&
                           buffer.data == c.transientIndices.get() + buffer.offset &&
                           uint64_t{buffer.offset} + buffer.count <= c.transientIndicesUsed;
  if (!ofThisFrame || first >= buffer.count) {
    if (!ofThisFrame) {
      LogMessage("gpu::SetIndexBuffer: not a transient buffer of this frame");
    }
    draw.indices = nullptr;
    draw.indexCount = 0;
    return;
  }
  draw.indexOffset = buffer.offset + first;
  draw.indices = c.transientIndices.get() + draw.indexOffset;
  // Clamped like the vertex count: 12 indices, first 10 and count 6 give 2.
  draw.indexCount = std::min(count, buffer.count - first);
}

void SetTexture(uint8_t stage, UniformHandle sampler, TextureHandle texture, uint32_t flags) {
  if (!g_context) {
    return;
  }
  // A dead texture leaves the stage as it was rather than clearing it.
  if (stage >= kTextureStageCount || !IsAlive(g_context->textureHandles, texture, "SetTexture")) {
    LogMessage("gpu::SetTexture: nothing bound at stage %u", stage);
    return;
  }
  g_context->draw.textures[stage] = {texture, sampler, flags};
}

// Only a live program with vertices is drawn; in every case the pending draw state is reset
// afterwards, so nothing carries over to the next draw.
void Submit(ViewId view, ProgramHandle program, uint32_t depth) {
  if (!g_context) {
    return;
  }
  Context& c = *g_context;
  if (view >= kViewCount) {
    LogMessage("gpu::Submit: there is no view %u", view);
  } else if (c.programHandles.IsAlive(program.idx) && c.draw.vertexCount > 0) {
    // Indexes that point past the draw's vertices would make a backend read outside them.
    const bool indicesInRange =
        std::all_of(c.draw.indices, c.draw.indices + (c.draw.indices ? c.draw.indexCount : 0),
                    [&c](uint16_t index) { return index < c.draw.vertexCount; });
    // With no indices the range is empty and the check passes.
    if (indicesInRange) {
      ProgramRecord& record = c.programs[program.idx];
      for (DrawUniform& uniform : record.uniforms) {
        // Values are pointed at, not copied, at submit time; entries that resolved to no uniform
        // get null.
        uniform.value = uniform.handle.IsValid() ? c.uniforms[uniform.handle.idx].value.data() : nullptr;
      }
      c.draw.view = view;
      // Points at the live view, so the backend sees its current rectangle and matrices.
      c.draw.viewState = &c.views[view];
      c.draw.program = program;
      c.draw.depth = depth;
      c.draw.uniforms = &record.uniforms;
      c.backend->Submit(c.draw);
    } else {
      LogMessage("gpu::Submit: an index points past the draw's vertices; nothing drawn");
    }
  }
  // Reset even when nothing was drawn, dropping bound buffers, textures, scissor and stencil.
  c.draw = DrawCall();
}

uint32_t Frame() {
  if (!g_context) {
    return 0;
  }
  Context& c = *g_context;
  c.backend->Frame();
  // The new frame's vertex storage is taken only after the backend's Frame.
  c.transientVertices = c.backend->TransientVertices();
  c.transientVertexBytesUsed = 0;
  c.transientIndicesUsed = 0;
  c.transientShortageLogged = false;
  c.draw = DrawCall();
  // Kept vertices move on after the storage switch, while the previous frame's storage is still
  // intact.
  VertexStreamStorage::RehomeAll();
  // Frames presented since Init, 1 after the first.
  return ++c.frame;
}

}  // namespace gpu
