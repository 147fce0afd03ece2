// The OpenGL backend: an OpenGL 3.3 core context made through WGL on the window of the
// platform data. Draws are executed as they are submitted; Frame presents the back buffer.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/gpu/Backend.h"
#include "graphics/gpu/GlVendor.h"
#include "runtime/LogMessage.h"

namespace gpu::detail {

namespace {

// The functions beyond OpenGL 1.1, which opengl32.dll does not export.
#define CORVEL_GL_FUNCTIONS(X)                                   \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
  X(PFNGLATTACHSHADERPROC, AttachShader)                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
  X(PFNGLBUFFERDATAPROC, BufferData)                             \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
  X(PFNGLCREATESHADERPROC, CreateShader)                         \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                         \
  X(PFNGLDELETESYNCPROC, DeleteSync)                             \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
  X(PFNGLFENCESYNCPROC, FenceSync)                               \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
  X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate)           \
  X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)               \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)

// One null-initialised pointer per entry of the list above, named without the gl prefix.
struct GlFunctions {
#define CORVEL_GL_MEMBER(type, name) type name = nullptr;
  CORVEL_GL_FUNCTIONS(CORVEL_GL_MEMBER)
#undef CORVEL_GL_MEMBER

  // Needs a current context. False, naming the first missing function, when one is absent.
  bool Load() {
// Pastes "gl" onto the member's name; the first missing function ends the load, and later members
// stay null.
#define CORVEL_GL_LOAD(type, name)                                                       \
  name = reinterpret_cast<type>(reinterpret_cast<void*>(wglGetProcAddress("gl" #name))); \
  if (name == nullptr) {                                                                 \
    LogMessage("OpenGL: gl%s is missing", #name);                                        \
    return false;                                                                        \
  }
    CORVEL_GL_FUNCTIONS(CORVEL_GL_LOAD)
#undef CORVEL_GL_LOAD
    // OpenGL 4.4, or an extension of older versions: without it vertices are uploaded per draw.
    BufferStorage = reinterpret_cast<PFNGLBUFFERSTORAGEPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("glBufferStorage")));
    return true;
  }

  PFNGLBUFFERSTORAGEPROC BufferStorage = nullptr;
};

// Frames whose vertex storage the GPU may still be reading: the storage of a frame is written
// again three frames later, after a fence shows the GPU is done with it.
constexpr uint32_t kVertexRegions = 3;

// Attribute locations, fixed by name for every program.
constexpr const char* kAttribNames[] = {"a_position", "a_normal", "a_color0", "a_texcoord0"};
// The location of each attribute is its Attrib value, so the names must follow the enum's order.
static_assert(sizeof kAttribNames / sizeof kAttribNames[0] == static_cast<size_t>(Attrib::Count),
              "one name per attribute");

struct GlTexture {
  GLuint id = 0;
  TextureDesc desc;
};

struct GlProgram {
  GLuint id = 0;
  // Indexed in the order of the uniforms passed to CreateProgram; SetUniforms reads it by the
  // index of the draw's uniforms, so both lists must share that order.
  std::vector<GLint> locations;  // one per uniform of the program, -1 when unused
};

struct GlPixelFormat {
  GLint internalFormat;
  GLenum format;
};

// Compressed formats also fall to the RGBA8 default, but CreateTexture never passes them here.
GlPixelFormat PixelFormatOf(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB8: return {GL_RGB8, GL_RGB};
    case TextureFormat::RGB8U: return {GL_RGB8UI, GL_RGB_INTEGER};
    default: return {GL_RGBA8, GL_RGBA};
  }
}

// Any primitive field not listed, including a triangle list, draws GL_TRIANGLES.
GLenum PrimitiveOf(uint64_t state) {
  switch (state & kStatePtMask) {
    case kStatePtTriStrip: return GL_TRIANGLE_STRIP;
    case kStatePtLines: return GL_LINES;
    case kStatePtLineStrip: return GL_LINE_STRIP;
    case kStatePtPoints: return GL_POINTS;
    default: return GL_TRIANGLES;
  }
}

// Factors 0 and 1 both give GL_ZERO and 2 gives GL_ONE; 11 to 15, past the table, give GL_ONE as
// well.
GLenum BlendFactorOf(uint64_t factor) {
  static constexpr GLenum kFactors[] = {GL_ZERO,
                                        GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR};
  return factor < sizeof kFactors / sizeof kFactors[0] ? kFactors[factor] : GL_ONE;
}

GLenum StencilTestOf(uint32_t stencil) {
  static constexpr GLenum kTests[] = {GL_ALWAYS,  GL_LESS,     GL_LEQUAL, GL_EQUAL, GL_GEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_NEVER,  GL_ALWAYS};
  // Tests 0 and 8 both give GL_ALWAYS, and so does any value past the table.
  const uint32_t test = (stencil & kStencilTestMask) >> kStencilTestShift;
  return test < sizeof kTests / sizeof kTests[0] ? kTests[test] : GL_ALWAYS;
}

GLenum StencilOpOf(uint32_t stencil, int shift) {
  switch (static_cast<StencilOp>((stencil >> shift) & kStencilOpFieldMask)) {
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Replace: return GL_REPLACE;
    // The plain ops wrap, while the Sat ops map to GL_INCR and GL_DECR, which clamp at the ends of
    // the stencil range.
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::Decr: return GL_DECR_WRAP;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
  }
  // Reached for a field value outside the enum.
  return GL_KEEP;
}

class GlBackend final : public Backend {
public:
  // GL objects are freed only when a context was made; the device context is released whenever one
  // was taken.
  ~GlBackend() override {
    if (m_context != nullptr) {
      for (const auto& [handle, program] : m_programs) {
        m_gl.DeleteProgram(program.id);
      }
      for (const auto& [handle, shader] : m_shaders) {
        m_gl.DeleteShader(shader);
      }
      for (const auto& [handle, texture] : m_textures) {
        glDeleteTextures(1, &texture.id);
      }
      for (const GLsync fence : m_regionFences) {
        if (fence != nullptr) {
          m_gl.DeleteSync(fence);
        }
      }
      m_gl.DeleteBuffers(1, &m_vertexBuffer);  // unmaps it
      m_gl.DeleteBuffers(1, &m_indexBuffer);
      m_gl.DeleteVertexArrays(1, &m_vertexArray);
      // The context is released from this thread before it is deleted.
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(m_context);
    }
    if (m_dc != nullptr) {
      ReleaseDC(m_window, m_dc);
    }
  }

  bool Init(const InitRecord& init, Caps& caps) override {
    m_window = static_cast<HWND>(init.platformData.nativeWindow);
    if (m_window == nullptr) {
      LogMessage("OpenGL: no window to draw into");
      return false;
    }
    m_dc = GetDC(m_window);
    if (m_dc == nullptr || !ChoosePixelFormatFor(m_dc) || !CreateCoreContext()) {
      return false;
    }
    if (!m_gl.Load()) {
      return false;
    }
    if (auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")))) {
      // Swap interval 0 turns vertical sync off; without the extension the driver's default stays.
      swapInterval(0);  // no vertical sync
    }
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    LogMessage("OpenGL: %s, %s, %s", vendor ? vendor : "?", renderer ? renderer : "?",
               version ? version : "?");
    caps.vendorId = PciVendorIdFromGlStrings(vendor, renderer);
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    caps.maxTextureSize = static_cast<uint32_t>(maxTextureSize);

    // A vertex array object is required in a core profile; this one stays bound for the backend's
    // life and records the element buffer binding.
    m_gl.GenVertexArrays(1, &m_vertexArray);
    m_gl.BindVertexArray(m_vertexArray);
    m_gl.GenBuffers(1, &m_vertexBuffer);
    m_gl.GenBuffers(1, &m_indexBuffer);
    // Both buffers stay bound from here on: MapVertexStorage, OrphanBuffers, Submit and
    // BindVertices all act on these bindings.
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // Mapping must come before orphaning: OrphanBuffers re-specifies the vertex buffer only when
    // it was not mapped.
    MapVertexStorage();
    OrphanBuffers();
    // Rows are read tightly packed: an RGB8 row 5 pixels wide is 15 bytes, not padded to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // FlipY needs the height before the first draw.
    ReadFramebufferHeight();
    return true;
  }

  bool CreateShader(ShaderHandle handle, const ShaderFile& file) override {
    const GLuint shader =
        m_gl.CreateShader(file.stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const GLchar* source = file.source.c_str();
    const GLint length = static_cast<GLint>(file.source.size());
    // The explicit length means the source needs no terminating zero.
    m_gl.ShaderSource(shader, 1, &source, &length);
    m_gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    m_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
      char log[1024] = {};
      // One byte short of the buffer, so the zeroed last byte always ends the log text.
      m_gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
      LogMessage("OpenGL: shader does not compile: %s", log);
      m_gl.DeleteShader(shader);
      return false;
    }
    // Stored only when compiled, keyed by the handle's index.
    m_shaders[handle.idx] = shader;
    return true;
  }

  void DestroyShader(ShaderHandle handle) override {
    // operator[] inserts 0 for an unknown handle, and OpenGL ignores deleting shader 0; erase then
    // removes the entry either way.
    m_gl.DeleteShader(m_shaders[handle.idx]);
    m_shaders.erase(handle.idx);
  }

  bool CreateProgram(ProgramHandle handle, ShaderHandle vertex, ShaderHandle fragment,
                     const std::vector<ShaderUniform>& uniforms) override {
    GlProgram program;
    program.id = m_gl.CreateProgram();
    // The shaders stay owned by m_shaders, and the program does not delete them.
    m_gl.AttachShader(program.id, m_shaders[vertex.idx]);
    m_gl.AttachShader(program.id, m_shaders[fragment.idx]);
    // Locations must be bound before linking to take effect, giving each attribute the same
    // location in every program.
    for (GLuint location = 0; location < static_cast<GLuint>(Attrib::Count); ++location) {
      m_gl.BindAttribLocation(program.id, location, kAttribNames[location]);
    }
    m_gl.LinkProgram(program.id);
    GLint linked = GL_FALSE;
    m_gl.GetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      char log[1024] = {};
      m_gl.GetProgramInfoLog(program.id, sizeof log - 1, nullptr, log);
      LogMessage("OpenGL: program does not link: %s", log);
      m_gl.DeleteProgram(program.id);
      return false;
    }
    // A uniform the linker dropped or never used gets location -1, which SetUniforms skips.
    for (const ShaderUniform& uniform : uniforms) {
      program.locations.push_back(m_gl.GetUniformLocation(program.id, uniform.name.c_str()));
    }
    m_programs[handle.idx] = std::move(program);
    return true;
  }

  void DestroyProgram(ProgramHandle handle) override {
    m_gl.DeleteProgram(m_programs[handle.idx].id);
    m_programs.erase(handle.idx);
  }

  void CreateTexture(TextureHandle handle, const TextureDesc& desc) override {
    GlTexture& texture = m_textures[handle.idx];
    texture.desc = desc;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // Any format without a per-pixel size takes this path, which is every compressed format.
    if (TextureBytesPerPixel(desc.format) == 0) {
      // Compressed pixels are never uploaded here, so the texture is one transparent texel
      // whatever size it declares.
      const uint8_t transparent[4] = {};
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
      return;
    }
    // Levels 0 to mipCount - 1: a mipCount of 3 allows levels 0, 1 and 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, desc.mipCount - 1);
    const GlPixelFormat pixelFormat = PixelFormatOf(desc.format);
    // Sized at 4 bytes a pixel at level 0, which covers every level in both 3- and 4-byte formats:
    // 256 by 128 gives 131072 bytes.
    const std::vector<uint8_t> zeros(size_t{desc.width} * desc.height * 4);
    for (uint8_t mip = 0; mip < desc.mipCount; ++mip) {
      glTexImage2D(GL_TEXTURE_2D, mip, pixelFormat.internalFormat, MipExtent(desc.width, mip),
                   MipExtent(desc.height, mip), 0, pixelFormat.format, GL_UNSIGNED_BYTE, zeros.data());
    }
  }

  void UpdateTexture(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, const uint8_t* pixels) override {
    const GlTexture& texture = m_textures[handle.idx];
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // The pixels must be in the texture's own channel layout, one byte per channel; RGB8U sends
    // GL_RGB_INTEGER.
    glTexSubImage2D(GL_TEXTURE_2D, mip, x, y, width, height, PixelFormatOf(texture.desc.format).format,
                    GL_UNSIGNED_BYTE, pixels);
  }

  void DestroyTexture(TextureHandle handle) override {
    glDeleteTextures(1, &m_textures[handle.idx].id);
    m_textures.erase(handle.idx);
  }

  uint8_t* TransientVertices() override {
    // With a mapping, the region's slice of the persistently mapped buffer; without one, the
    // region's heap block.
    return m_mappedVertices != nullptr ? m_mappedVertices + size_t{m_region} * kTransientVertexBytes
                                       : m_uploadedVertices[m_region].get();
  }

  // UseProgram comes before SetUniforms because the glUniform calls act on the current program.
  void Submit(const DrawCall& draw) override {
    const GlProgram& program = m_programs[draw.program.idx];
    ApplyViewAndScissor(draw);
    ApplyState(draw.state);
    ApplyStencil(draw.stencilFront, draw.stencilBack);
    m_gl.UseProgram(program.id);
    BindTextures(draw);
    SetUniforms(draw, program);
    BindVertices(draw);
    const GLenum primitive = PrimitiveOf(draw.state);
    if (draw.indices != nullptr) {
      // Indices are written at indexOffset into the bound index buffer, and the draw reads them
      // from that byte offset: an offset of 100 indices starts at byte 200.
      const size_t byteOffset = size_t{draw.indexOffset} * sizeof(uint16_t);
      m_gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, byteOffset, draw.indexCount * sizeof(uint16_t),
                         draw.indices);
      glDrawElements(primitive, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(byteOffset));
    } else {
      // Starts at vertex 0 because BindVertices already points the attributes at the draw's vertex
      // offset.
      glDrawArrays(primitive, 0, static_cast<GLsizei>(draw.vertexCount));
    }
  }

  void Frame() override {
    SwapBuffers(m_dc);
    if (m_mappedVertices != nullptr) {
      // The fence follows the swap, so it signals once every command of this frame, which read
      // this region, has finished.
      m_regionFences[m_region] = m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      m_region = (m_region + 1) % kVertexRegions;
      // The next region was last written three frames ago; its fence is awaited before this frame
      // writes it again.
      WaitForRegion(m_region);
    } else {
      // Without a mapping, draws upload their own vertices, so two heap blocks alternate and no
      // fence is needed.
      m_region = (m_region + 1) % 2;
    }
    // Orphaned after the swap, so the next frame's transient data goes to fresh storage.
    OrphanBuffers();
    // Read again each frame to follow changes of the window's size.
    ReadFramebufferHeight();
  }

private:
  static bool ChoosePixelFormatFor(HDC dc) {
    if (GetPixelFormat(dc) != 0) {
      return true;  // a window keeps the format it was first given
    }
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cAlphaBits = 8;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 8;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &descriptor);
    // The descriptor asks for 8 stencil bits, which ApplyStencil relies on.
    if (format == 0 || !SetPixelFormat(dc, format, &descriptor)) {
      LogMessage("OpenGL: the window takes no OpenGL pixel format");
      return false;
    }
    return true;
  }

  // A legacy context is needed first, to reach wglCreateContextAttribsARB.
  bool CreateCoreContext() {
    const HGLRC legacy = wglCreateContext(m_dc);
    if (legacy == nullptr || !wglMakeCurrent(m_dc, legacy)) {
      LogMessage("OpenGL: no context can be made for the window");
      if (legacy != nullptr) {
        wglDeleteContext(legacy);
      }
      return false;
    }
    const auto createContextAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
    // A zero ends the attribute list.
    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB,    3, WGL_CONTEXT_MINOR_VERSION_ARB, 3, WGL_CONTEXT_PROFILE_MASK_ARB,
        WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    const HGLRC core =
        createContextAttribs != nullptr ? createContextAttribs(m_dc, nullptr, attributes) : nullptr;
    // The legacy context is released and deleted before the core one is made current.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (core == nullptr || !wglMakeCurrent(m_dc, core)) {
      LogMessage("OpenGL: no 3.3 core context");
      if (core != nullptr) {
        wglDeleteContext(core);
      }
      return false;
    }
    m_context = core;
    return true;
  }

  // Vertex storage that the GPU reads where it is written: a buffer mapped for good, one
  // region per frame in flight. Without it the frame's vertices are kept in ordinary memory
  // and each draw uploads its own.
  void MapVertexStorage() {
    if (m_gl.BufferStorage != nullptr) {
      // Persistent and coherent, so CPU writes reach the GPU without unmapping or flushing.
      constexpr GLbitfield kAccess =
          GL_MAP_WRITE_BIT | GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
      // One kTransientVertexBytes region for each frame in flight.
      const GLsizeiptr bytes = GLsizeiptr{kTransientVertexBytes} * kVertexRegions;
      m_gl.BufferStorage(GL_ARRAY_BUFFER, bytes, nullptr, kAccess);
      m_mappedVertices = static_cast<uint8_t*>(m_gl.MapBufferRange(GL_ARRAY_BUFFER, 0, bytes, kAccess));
      if (m_mappedVertices != nullptr) {
        LogMessage("OpenGL: vertices are written into mapped GPU memory");
        return;
      }
      // Immutable storage takes no orphaning, which the per-draw uploads need: start over.
      m_gl.DeleteBuffers(1, &m_vertexBuffer);
      m_gl.GenBuffers(1, &m_vertexBuffer);
      m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    }
    LogMessage("OpenGL: vertices are uploaded per draw");
    // Exactly two blocks, matching Frame's alternation by modulo 2.
    for (auto& storage : m_uploadedVertices) {
      storage.reset(new uint8_t[kTransientVertexBytes]);
    }
  }

  void WaitForRegion(uint32_t region) {
    const GLsync fence = m_regionFences[region];
    if (fence == nullptr) {
      return;
    }
    constexpr GLuint64 kSecond = 1000000000;
    // Waits in one-second slices until the fence signals; any result other than a timeout, a
    // failure included, ends the wait.
    while (m_gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
    }
    m_gl.DeleteSync(fence);
    m_regionFences[region] = nullptr;
  }

  // New storage for the next frame's transient data, so that no draw waits for the last one.
  void OrphanBuffers() {
    // Only an unmapped vertex buffer is re-specified; the mapped one has immutable storage.
    if (m_mappedVertices == nullptr) {
      m_gl.BufferData(GL_ARRAY_BUFFER, kTransientVertexBytes, nullptr, GL_STREAM_DRAW);
    }
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, size_t{kTransientIndexCount} * sizeof(uint16_t), nullptr,
                    GL_STREAM_DRAW);
  }

  void ReadFramebufferHeight() {
    RECT client = {};
    GetClientRect(m_window, &client);
    // In client pixels, the space that FlipY flips within.
    m_framebufferHeight = client.bottom - client.top;
  }

  // The layer's rectangles count y down from the top; OpenGL's count up from the bottom.
  GLint FlipY(uint16_t y, uint16_t height) const { return m_framebufferHeight - y - height; }

  void ApplyViewAndScissor(const DrawCall& draw) {
    const ViewState& view = *draw.viewState;
    // With a framebuffer height of 600, a view at y 100 and height 50 becomes y 450 from the
    // bottom.
    glViewport(view.x, FlipY(view.y, view.height), view.width, view.height);
    if (draw.hasScissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(draw.scissor.x, FlipY(draw.scissor.y, draw.scissor.height), draw.scissor.width,
                draw.scissor.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }

  void ApplyState(uint64_t state) {
    glColorMask((state & kStateWriteR) != 0, (state & kStateWriteG) != 0, (state & kStateWriteB) != 0,
                (state & kStateWriteA) != 0);
    glDepthMask((state & kStateWriteZ) != 0);
    // Four 4-bit factors, from the lowest: source colour, destination colour, source alpha and
    // destination alpha. E.g. 0x6565 gives source alpha with one minus source alpha for both; 0
    // turns blending off.
    const uint64_t blend = (state & kStateBlendMask) >> kStateBlendShift;
    if (blend == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      m_gl.BlendFuncSeparate(BlendFactorOf(blend & 0xF), BlendFactorOf(blend >> 4 & 0xF),
                             BlendFactorOf(blend >> 8 & 0xF), BlendFactorOf(blend >> 12 & 0xF));
    }
    if ((state & kStateLineAa) != 0) {
      glEnable(GL_LINE_SMOOTH);
    } else {
      glDisable(GL_LINE_SMOOTH);
    }
  }

  void ApplyStencil(uint32_t front, uint32_t back) {
    if (front == kStencilNone && back == kStencilNone) {
      glDisable(GL_STENCIL_TEST);
      return;
    }
    glEnable(GL_STENCIL_TEST);
    if (back == kStencilNone) {
      // A single-sided setting applies to both faces, and with culling off both faces are drawn.
      back = front;
    }
    for (const auto& [face, stencil] : {std::pair<GLenum, uint32_t>{GL_FRONT, front}, {GL_BACK, back}}) {
      m_gl.StencilFuncSeparate(face, StencilTestOf(stencil),
                               (stencil & kStencilFuncRefMask) >> kStencilFuncRefShift,
                               (stencil & kStencilFuncRmaskMask) >> kStencilFuncRmaskShift);
      // The three ops are, in order: stencil fail, depth fail and pass.
      m_gl.StencilOpSeparate(face, StencilOpOf(stencil, kStencilOpFailSShift),
                             StencilOpOf(stencil, kStencilOpFailZShift),
                             StencilOpOf(stencil, kStencilOpPassZShift));
    }
  }

  void BindTextures(const DrawCall& draw) {
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
      const TextureBinding& binding = draw.textures[stage];
      if (!binding.texture.IsValid()) {
        continue;
      }
      const GlTexture& texture = m_textures[binding.texture.idx];
      m_gl.ActiveTexture(GL_TEXTURE0 + stage);
      glBindTexture(GL_TEXTURE_2D, texture.id);
      const bool integer =
          texture.desc.format == TextureFormat::RGB8U;  // integer textures filter by nearest only
      const bool minPoint = integer || (binding.flags & kSamplerMinPoint) != 0;
      const bool magPoint = integer || (binding.flags & kSamplerMagPoint) != 0;
      GLint minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
      // Mipmap filters are chosen only for textures with more than one level: nearest texels with
      // linear blending between levels gives GL_NEAREST_MIPMAP_LINEAR.
      if (texture.desc.mipCount > 1) {
        const bool mipPoint = (binding.flags & kSamplerMipPoint) != 0;
        minFilter = minPoint ? (mipPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR)
                             : (mipPoint ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
      }
      // Sampling is set on the texture object itself at each bind, so the latest draw's flags hold
      // until the next bind.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magPoint ? GL_NEAREST : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                      (binding.flags & kSamplerUClamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                      (binding.flags & kSamplerVClamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    }
  }

  void SetUniforms(const DrawCall& draw, const GlProgram& program) {
    const std::vector<DrawUniform>& uniforms = *draw.uniforms;
    for (size_t i = 0; i < uniforms.size(); ++i) {
      const GLint location = program.locations[i];
      const DrawUniform& uniform = uniforms[i];
      if (location < 0) {
        continue;
      }
      // Computed per draw from the draw's model and the view's view and projection, whatever value
      // the draw supplies for it.
      if (uniform.declared->name == kModelViewProjName) {
        Mat4 viewModel;
        Mat4 modelViewProj;
        Mat4::Multiply(viewModel, draw.model, draw.viewState->view);
        Mat4::Multiply(modelViewProj, viewModel, draw.viewState->proj);
        m_gl.UniformMatrix4fv(location, 1, GL_FALSE, modelViewProj.m);
        continue;
      }
      switch (uniform.declared->type) {
        // The value is the texture stage whose binding names this sampler.
        case UniformType::Sampler: m_gl.Uniform1i(location, SamplerStage(draw, uniform.handle)); break;
        // A null value sends zeros; kZeros holds 16 floats, enough for a Mat4.
        case UniformType::Vec4: m_gl.Uniform4fv(location, 1, uniform.value ? uniform.value : kZeros); break;
        case UniformType::Mat4:
          m_gl.UniformMatrix4fv(location, 1, GL_FALSE, uniform.value ? uniform.value : kZeros);
          break;
      }
    }
  }

  // The stage whose binding names the sampler uniform; stage 0 when none does.
  static GLint SamplerStage(const DrawCall& draw, UniformHandle sampler) {
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
      if (draw.textures[stage].texture.IsValid() && draw.textures[stage].sampler == sampler) {
        return stage;
      }
    }
    return 0;
  }

  void BindVertices(const DrawCall& draw) {
    const VertexLayout& layout = *draw.layout;
    // vertexOffset counts bytes within the frame's region; with a mapping the region's start in
    // the buffer is added.
    size_t bufferOffset = draw.vertexOffset;
    if (m_mappedVertices != nullptr) {
      bufferOffset += size_t{m_region} * kTransientVertexBytes;
    } else {
      // Without a mapping, the draw's own vertices are uploaded at the same offset in the orphaned
      // buffer.
      m_gl.BufferSubData(GL_ARRAY_BUFFER, draw.vertexOffset, size_t{draw.vertexCount} * layout.GetStride(),
                         draw.vertices);
    }
    for (GLuint location = 0; location < static_cast<GLuint>(Attrib::Count); ++location) {
      const VertexLayout::Element& element = layout.Get(static_cast<Attrib>(location));
      if (!element.used) {
        // Attributes absent from the layout are disabled, so arrays set by an earlier draw are not
        // read.
        m_gl.DisableVertexAttribArray(location);
        continue;
      }
      m_gl.EnableVertexAttribArray(location);
      // The pointer is a byte offset into the bound buffer: a vertex offset of 480 and an element
      // offset of 12 give 492, unmapped.
      m_gl.VertexAttribPointer(location, element.count,
                               element.type == AttribType::Float ? GL_FLOAT : GL_UNSIGNED_BYTE,
                               element.normalized ? GL_TRUE : GL_FALSE, layout.GetStride(),
                               reinterpret_cast<const void*>(bufferOffset + element.offset));
    }
  }

  static constexpr float kZeros[16] = {};

  GlFunctions m_gl;
  HWND m_window = nullptr;
  HDC m_dc = nullptr;
  HGLRC m_context = nullptr;
  GLuint m_vertexArray = 0;
  GLuint m_vertexBuffer = 0;
  uint8_t* m_mappedVertices = nullptr;  // kVertexRegions frames' storage, when mapped
  GLsync m_regionFences[kVertexRegions] = {};
  std::unique_ptr<uint8_t[]> m_uploadedVertices[2];  // two frames' storage, when not mapped
  // Runs 0 to 2 with a mapping and 0 to 1 without one.
  uint32_t m_region = 0;                             // of the frame under way
  GLuint m_indexBuffer = 0;
  GLint m_framebufferHeight = 0;
  // Keyed by handle index, like the program and texture maps below.
  std::unordered_map<uint16_t, GLuint> m_shaders;
  std::unordered_map<uint16_t, GlProgram> m_programs;
  std::unordered_map<uint16_t, GlTexture> m_textures;
};

}  // namespace

std::unique_ptr<Backend> CreateGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace gpu::detail
