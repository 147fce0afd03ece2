/*
 * Surface owns one GPU texture and draws it as textured quads. Loading runs from a file through
 * LoadImageFromMemory to one of two paths: JPEG data is decoded by SoftSurface and uploaded by
 * UploadSoftSurface, and MVTXTR data goes to LoadTextureFileData, which creates the texture and
 * uploads each mip level. CreateBlank makes a texture from an allocated block instead. Every load
 * releases the old texture first, and the bytes each texture adds are kept in m_countedBytes and
 * in the drawing state's total, so that release can subtract them. Draws go through
 * PrepareDrawState, which flushes the global batcher, binds the texture and sets the blend state;
 * SubmitQuad then sends four vertices, while the unload and load signals drop textures and rebuild
 * file or blank ones.
 */
#include "graphics/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Alignment.h"
#include "core/ScalarMath.h"
#include "file/LoadedFile.h"
#include "graphics/DrawingState.h"
#include "graphics/Mvtxtr.h"
#include "graphics/RectMath.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderStacks.h"
#include "graphics/SoftSurface.h"
#include "graphics/gpu/Gpu.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

// Colour, alpha and depth written, triangle strip; the blend bits are added per surface.
constexpr uint64_t kQuadState =
    gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateWriteZ | gpu::kStatePtTriStrip;
// Pins the combined bits, so a change in the gpu flag values fails the build instead of silently
// changing the quad state.
static_assert(kQuadState == 0x000100400000000F, "the textured-quad state");

// Added by BindTexture only for kind 1 surfaces, clamping both texture axes.
constexpr uint32_t kClampUV = gpu::kSamplerUClamp | gpu::kSamplerVClamp;

// Maps each of the five modes to source and destination blend factors; any other value yields 0,
// which adds no blend bits to the state.
uint64_t BlendBits(BlendMode mode) {
  using gpu::BlendFactor;
  switch (mode) {
    case BLEND_NORMAL: return gpu::StateBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    case BLEND_ADDITIVE: return gpu::StateBlendFunc(BlendFactor::SrcAlpha, BlendFactor::One);
    case BLEND_PREMULTIPLIED: return gpu::StateBlendFunc(BlendFactor::One, BlendFactor::InvSrcAlpha);
    case BLEND_MULTIPLY: return gpu::StateBlendFunc(BlendFactor::DstColor, BlendFactor::Zero);
    case BLEND_MULTIPLY_OVER: return gpu::StateBlendFunc(BlendFactor::DstColor, BlendFactor::InvSrcAlpha);
  }
  return 0;
}

// Picks the one format used for the whole texture. The four PVRTC pixel formats map to their
// compressed formats, and every other format maps to RGBA8 when ChannelBytes() is 4, else to RGB8.
gpu::TextureFormat LevelZeroFormat(const MvtxtrFile& file) {
  switch (file.pixelFormat) {
    case MVTXTR_FORMAT_PVRTC_RGB4: return gpu::TextureFormat::PTC14;
    case MVTXTR_FORMAT_PVRTC_RGB2: return gpu::TextureFormat::PTC12;
    case MVTXTR_FORMAT_PVRTC_RGBA4: return gpu::TextureFormat::PTC14A;
    case MVTXTR_FORMAT_PVRTC_RGBA2: return gpu::TextureFormat::PTC12A;
    default: return file.ChannelBytes() == 4 ? gpu::TextureFormat::RGBA8 : gpu::TextureFormat::RGB8;
  }
}

// Logs that the GPU layer made no texture of the size; false.
bool RefuseWithoutTexture(int32_t width, int32_t height) {
  LogMessage("Surface: no texture of %d x %d", width, height);
  return false;
}

// Rounds each edge up, so 10.2 becomes 11 and -3.7 becomes -3. A snapped rectangle can therefore
// differ in width by up to one pixel: 10.2..20.9 becomes 11..21.
void SnapRect(Rect& r) {
  r.left = std::ceil(r.left);
  r.top = std::ceil(r.top);
  r.right = std::ceil(r.right);
  r.bottom = std::ceil(r.bottom);
}

// Replaces the full width x height region of the mip level, starting at its origin. Sizes are
// narrowed to 16 bits and the mip index to 8 bits, as the gpu call takes them.
bool UploadWhole(gpu::TextureHandle texture, int32_t mip, int32_t width, int32_t height,
                 const std::vector<uint8_t>& pixels) {
  return gpu::UpdateTexture2D(texture, static_cast<uint8_t>(mip), 0, 0, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height),
                              gpu::Memory::Copy(pixels.data(), static_cast<uint32_t>(pixels.size())));
}

}  // namespace

// Takes the low byte as alpha and keeps it unchanged, then scales each higher byte by alpha/255
// and truncates. Example: 0x80FF40C0 has alpha 192, so 0x80 becomes 96 (0x60), 0xFF becomes 192
// (0xC0) and 0x40 becomes 48 (0x30), giving 0x60C030C0.
PackedColor PremultiplyColor(PackedColor color) {
  const double alpha = color & 0xFF;
  PackedColor result = color & 0xFF;
  for (int shift = 8; shift <= 24; shift += 8) {
    const uint32_t channel = (color >> shift) & 0xFF;
    result |= static_cast<uint32_t>(channel * alpha / 255.0) << shift;
  }
  return result;
}

// Runs Surface's own release, which destroys the texture and takes its counted bytes off the
// shared total.
Surface::~Surface() { Surface::ReleaseTexture(); }

Vec2 Surface::GetImageSize() const {
  return Vec2(static_cast<float>(m_imageWidth), static_cast<float>(m_imageHeight));
}

// Keeps the surface's count and the shared total moving together. A negative value subtracts,
// which is how ReleaseTexture returns the total to its value before this texture.
void Surface::CountTextureBytes(int32_t bytes) {
  m_countedBytes += bytes;
  GetDrawingState().textureBytes += bytes;
}

// The two flags make each signal connect at most once however often loads repeat, so no callback
// fires twice for one surface. Only CreateBlank asks for the restore slot.
void Surface::ConnectDeviceSignals(bool restore) {
  DrawingState& state = GetDrawingState();
  if (!m_releaseConnected) {
    Connect(state.unloadSurfaces, [this] { SurfaceReleaseCallback(this); });
    m_releaseConnected = true;
  }
  if (restore && !m_restoreConnected) {
    Connect(state.loadSurfaces, [this] { SurfaceRestoreCallback(this); });
    m_restoreConnected = true;
  }
}

// ---- Loading ----

bool Surface::LoadImageFile(const std::string& name, bool addBasePath) {
  // An empty name succeeds after releasing the texture, leaving the kept name and the source as
  // they were.
  if (name.empty()) {
    ReleaseTexture();
    return true;
  }
  // Stored before reading, so later reloads use the same flag even when this load fails.
  m_addBasePath = addBasePath;
  bool loaded = false;
  LoadedFile file(name, addBasePath, MvtxtrMostFileBytes);
  if (file.GetData() == nullptr) {
    LogMessage("Couldn't load surface %s", name.c_str());
  } else {
    // The name and source are set before decoding, so a failed decode still leaves IsLoaded true;
    // m_reloadBlocked then stops BindTexture from retrying.
    m_fileName = name;
    m_source = SURFACE_SOURCE_FILE;
    loaded = LoadImageFromMemory(file.GetData(), static_cast<size_t>(file.GetSize()));
  }
  // A failed read or decode blocks reloads from BindTexture until the unload callback clears the
  // flag.
  m_reloadBlocked = !loaded;
  return loaded;
}

bool Surface::LoadImageFromMemory(const uint8_t* data, size_t size) {
  // Released before the checks, so even rejected data leaves the surface without a texture.
  ReleaseTexture();
  if (data == nullptr || size == 0) {
    LogMessage("Surface: the image data is empty");
    return false;
  }
  // Keeps the file source that LoadImageFile set. Only direct calls are marked memory, which the
  // restore callback does not rebuild.
  if (m_source == SURFACE_SOURCE_NONE) {
    m_source = SURFACE_SOURCE_MEMORY;
  }
  ConnectDeviceSignals(false);
  // JPEG data is decoded on the CPU and uploaded as level 0 of a new texture without mips.
  if (IsJpegData(data, size)) {
    SoftSurface soft;
    if (!soft.LoadImageFromMemory(data, size)) {
      LogMessage("(Failed to load jpg)");
      return false;
    }
    return UploadSoftSurface(soft, 0, true, false);
  }
  if (IsMvtxtr(data, size)) {
    return LoadTextureFileData(data, size);
  }
  ReportError("Surface: Unknown file type");
  return false;
}

bool Surface::LoadTextureFileData(const uint8_t* data, size_t size) {
  ReleaseTexture();
  MvtxtrFile file;
  // A parse failure returns after the release but before any field changes, so the old sizes
  // remain with no texture.
  if (!ReadMvtxtr(data, size, file)) {
    return false;
  }
  m_textureWidth = file.textureWidth;
  m_textureHeight = file.textureHeight;
  m_usesAlpha = file.usesAlpha;
  m_imageWidth = file.imageWidth;
  m_imageHeight = file.imageHeight;
  m_mipLevelCount = static_cast<int32_t>(file.levels.size());
  const bool hasMips = m_mipLevelCount > 1;
  // Summed from each level's stored byte size and counted only after every level has uploaded, so
  // a failure part-way adds nothing to the total.
  int32_t countedBytes = 0;
  for (int32_t i = 0; i < m_mipLevelCount; ++i) {
    const MvtxtrLevel& level = file.levels[static_cast<size_t>(i)];
    countedBytes += level.size;
    // A JPEG level goes through UploadSoftSurface. On level 0 it creates the texture, mipmapped
    // when the file has more levels, and resets the texture size from the decoded pixels.
    if (file.IsJpegLevel(level)) {
      SoftSurface soft;
      if (!soft.LoadImageFromMemory(level.data, static_cast<size_t>(level.size))) {
        LogMessage("(Failed to load image inside of mvtex)");
        ReleaseTexture();
        return false;
      }
      if (!UploadSoftSurface(soft, i, i == 0, hasMips)) {
        LogMessage("Failed to init from surface?");
        ReleaseTexture();
        return false;
      }
      continue;
    }
    // A non-JPEG level 0 creates the texture at that level's size in the file's format; later
    // levels write into that same texture.
    if (i == 0) {
      m_texture = gpu::CreateTexture2D(static_cast<uint16_t>(level.width),
                                       static_cast<uint16_t>(level.height), hasMips, LevelZeroFormat(file));
      if (!m_texture.IsValid()) {
        return RefuseWithoutTexture(level.width, level.height);
      }
    }
    if (file.IsPvrtc()) {
      continue;  // compressed levels are not uploaded: the texture stays empty
    }
    std::vector<uint8_t> pixels = MvtxtrLevelPixels(file, level);
    // Only uncompressed alpha files are premultiplied. A kind 1 surface switches its blend mode
    // here, and the mode outlasts this load, so GetBlendState also premultiplies later draw
    // colours. The pixel count passed is size / 4, one per RGBA pixel.
    if (file.pixelFormat != MVTXTR_FORMAT_JPEG && file.usesAlpha) {
      if (m_textureKind == TEXTURE_CLAMPED_PREMULTIPLIED) {
        m_blendMode = BLEND_PREMULTIPLIED;
      }
      if (m_blendMode == BLEND_PREMULTIPLIED) {
        PremultiplyPixels(pixels.data(), pixels.size() / 4);
      }
    }
    // A failed upload releases the partly filled texture and returns false without counting any
    // bytes.
    if (!UploadWhole(m_texture, i, level.width, level.height, pixels)) {
      ReleaseTexture();
      return false;
    }
  }
  CountTextureBytes(countedBytes);
  return true;
}

bool Surface::CreateBlank(int32_t width, int32_t height) {
  // The range check comes before the release, so a refused size keeps the existing texture.
  if (width < 1 || height < 1 || width > kMvtxtrMaxSide || height > kMvtxtrMaxSide) {
    LogMessage("Surface: a blank texture of %d x %d is refused", width, height);
    return false;
  }
  ReleaseTexture();
  m_source = SURFACE_SOURCE_BLANK;
  // Connects both signals, so the load signal can rebuild this blank texture at the same image
  // size after a video change.
  ConnectDeviceSignals(true);
  m_imageWidth = width;
  m_imageHeight = height;
  // Example: a 300 x 100 request gives a 512 x 128 texture and 512 * 128 * 4 = 262144 bytes.
  m_textureWidth = NextPowerOfTwo(width);
  m_textureHeight = NextPowerOfTwo(height);
  m_usesAlpha = true;
  const uint32_t bytes = static_cast<uint32_t>(m_textureWidth) * static_cast<uint32_t>(m_textureHeight) * 4;
  gpu::Memory zeros = gpu::Memory::Alloc(bytes);
  // An empty block is taken as a failed allocation. The sizes and source are already set at this
  // point, but no texture exists.
  if (zeros.IsEmpty()) {
    LogMessage("Low mem?");
    return false;
  }
  m_texture =
      gpu::CreateTexture2D(static_cast<uint16_t>(m_textureWidth), static_cast<uint16_t>(m_textureHeight),
                           false, gpu::TextureFormat::RGBA8, std::move(zeros));
  if (!m_texture.IsValid()) {
    return RefuseWithoutTexture(m_textureWidth, m_textureHeight);
  }
  CountTextureBytes(static_cast<int32_t>(bytes));
  return true;
}

bool Surface::UploadSoftSurface(const SoftSurface& soft, int32_t mipLevel, bool create, bool hasMips) {
  const bool rgb = soft.GetType() == SoftSurface::TYPE_RGB;
  // Only RGB and RGBA soft surfaces with pixels are accepted, and they are refused before any
  // field changes.
  if (soft.GetPixels() == nullptr || (!rgb && soft.GetType() != SoftSurface::TYPE_RGBA)) {
    LogMessage("Surface: the soft surface holds no pixels to upload");
    return false;
  }
  const uint32_t bytesPerPixel = rgb ? 3 : 4;
  const int32_t softWidth = soft.GetWidth();
  const int32_t softHeight = soft.GetHeight();
  // Starts as the soft pixels' byte count. For level 0 it becomes the whole texture's byte count,
  // which is used both for the clearing upload and for the counted bytes.
  uint32_t size = static_cast<uint32_t>(softWidth) * static_cast<uint32_t>(softHeight) * bytesPerPixel;
  // Level 0 sets the texture size from the soft pixels, rounded up to powers of two. The image
  // size comes from the soft surface only while it is still 0, so sizes read from an MVTXTR header
  // win.
  if (mipLevel == 0) {
    m_textureWidth = NextPowerOfTwo(softWidth);
    m_textureHeight = NextPowerOfTwo(softHeight);
    if (m_imageWidth == 0) {
      m_imageWidth = soft.GetImageWidth();
    }
    if (m_imageHeight == 0) {
      m_imageHeight = soft.GetImageHeight();
    }
    size = static_cast<uint32_t>(m_textureWidth) * static_cast<uint32_t>(m_textureHeight) * bytesPerPixel;
  }
  // create replaces the texture; without it the existing texture and its size are written into.
  if (create) {
    ReleaseTexture();
    ConnectDeviceSignals(false);
    m_texture =
        gpu::CreateTexture2D(static_cast<uint16_t>(m_textureWidth), static_cast<uint16_t>(m_textureHeight),
                             hasMips, rgb ? gpu::TextureFormat::RGB8 : gpu::TextureFormat::RGBA8);
    if (!m_texture.IsValid()) {
      return RefuseWithoutTexture(m_textureWidth, m_textureHeight);
    }
    // A soft upload with no file name marks the surface blank, so a connected restore slot would
    // recreate it through CreateBlank at its image size rather than with these pixels.
    if (m_fileName.empty()) {
      m_source = SURFACE_SOURCE_BLANK;
    }
  }
  m_usesAlpha = !rgb;
  const uint32_t softBytes =
      static_cast<uint32_t>(softWidth) * static_cast<uint32_t>(softHeight) * bytesPerPixel;
  const uint8_t mip = static_cast<uint8_t>(mipLevel);
  bool uploaded = false;
  // Pixels that already fill the texture, and any level above 0, are written at the level's origin
  // in one call.
  if ((softWidth == m_textureWidth && softHeight == m_textureHeight) || mipLevel > 0) {
    uploaded = gpu::UpdateTexture2D(m_texture, mip, 0, 0, static_cast<uint16_t>(softWidth),
                                    static_cast<uint16_t>(softHeight),
                                    gpu::Memory::Copy(soft.GetPixels(), softBytes));
  } else {
    // Otherwise level 0 is first overwritten with an allocated block of the whole texture's size.
    // The pixels then go in with their top edge at texture height minus image height; for example,
    // a 300 x 100 picture in a 512 x 128 texture lands at y = 28.
    uploaded = gpu::UpdateTexture2D(m_texture, 0, 0, 0, static_cast<uint16_t>(m_textureWidth),
                                    static_cast<uint16_t>(m_textureHeight), gpu::Memory::Alloc(size)) &&
               gpu::UpdateTexture2D(m_texture, 0, 0, static_cast<uint16_t>(m_textureHeight - m_imageHeight),
                                    static_cast<uint16_t>(softWidth), static_cast<uint16_t>(softHeight),
                                    gpu::Memory::Copy(soft.GetPixels(), softBytes));
  }
  // Bytes are counted only when this call created the texture at level 0, using the full texture
  // size.
  if (create && mipLevel == 0) {
    CountTextureBytes(static_cast<int32_t>(size));
  }
  return uploaded;
}

// Safe to call repeatedly: a second call finds no texture and subtracts 0.
void Surface::ReleaseTexture() {
  if (m_texture.IsValid()) {
    gpu::DestroyTexture(m_texture);
    m_texture = gpu::TextureHandle();
  }
  // Adding the negated count zeroes m_countedBytes and removes the same amount from the shared
  // total.
  CountTextureBytes(-m_countedBytes);
}

// With an empty kept name this only releases the texture and returns true.
bool Surface::ReloadFromFileName() { return LoadImageFile(m_fileName, m_addBasePath); }

// ---- Draw state ----

void Surface::BindTexture() {
  // Lazy reload: only a surface that has lost its texture, has a file name and has not failed
  // since the last unload tries again. A failure sets m_reloadBlocked, so later binds do not
  // re-read the file.
  if (!HasTexture() && !m_fileName.empty() && !m_reloadBlocked) {
    ReloadFromFileName();
  }
  if (!HasTexture()) {
    return;
  }
  // Smooth sampling uses the mip-point flag and point sampling uses the point flag; kind 1 adds U
  // and V clamping.
  uint32_t flags = m_smoothSampling ? gpu::kSamplerMipPoint : gpu::kSamplerPoint;
  if (m_textureKind == TEXTURE_CLAMPED_PREMULTIPLIED) {
    flags |= kClampUV;
  }
  gpu::SetTexture(0, GetRenderUniform(RenderUniform::Texture), m_texture, flags);
}

// color is in/out: in mode 2 it is premultiplied in place before the caller sets it as the colour
// uniform. A surface without alpha gets no blend bits, whatever its mode.
uint64_t Surface::GetBlendState(PackedColor& color) const {
  if (m_blendMode == BLEND_PREMULTIPLIED) {
    color = PremultiplyColor(color);
  }
  return m_usesAlpha ? BlendBits(m_blendMode) : 0;
}

bool Surface::PrepareDrawState(float rotation, const Vec2& centre, PackedColor color) {
  return PrepareTexturedDraw(rotation, centre, color, kQuadState);
}

bool Surface::PrepareTexturedDraw(float rotation, const Vec2& centre, PackedColor color, uint64_t state) {
  // Flushes first, so quads already queued in the global batcher draw before this draw changes the
  // bound texture and state.
  FlushGlobalBatcher();
  BindTexture();
  if (!HasTexture()) {
    return false;
  }
  SetDrawRotation(rotation, centre);
  const uint64_t blend = GetBlendState(color);
  SetColorUniform(color);
  SetBrightnessUniform(1);
  gpu::SetUniform(GetRenderUniform(RenderUniform::Hsl), GetColorTransformMatrix().m);
  // The caller's write and primitive bits are combined with this surface's blend bits.
  gpu::SetState(state | blend);
  return true;
}

// ---- Drawing ----

void Surface::SubmitQuad(const float (&corners)[4][4]) {
  gpu::TransientVertexBuffer buffer;
  // A failed transient allocation drops the draw silently.
  if (!gpu::AllocTransientVertexBuffer(buffer, 4, PositionTexLayout())) {
    return;
  }
  // Each vertex is five floats (x, y, a z of 0, then u, v), written in strip order, so the four
  // vertices form two triangles.
  float* vertex = reinterpret_cast<float*>(buffer.data);
  for (const auto& corner : corners) {
    const float values[5] = {corner[0], corner[1], 0, corner[2], corner[3]};
    std::memcpy(vertex, values, sizeof values);
    vertex += 5;
  }
  gpu::SetVertexBuffer(buffer, 0, 4);
  SubmitWithProgram(GetShaderProgram(ShaderProgram::ColoredTexture));
}

void Surface::DrawAt(float x, float y, PackedColor color, float rotation, const Vec2& centre, bool flipX,
                     bool flipY) {
  if (!IsLoaded()) {
    return;
  }
  // Snapping rounds the position up to whole pixels.
  if (IsPixelSnapping()) {
    x = std::ceil(x);
    y = std::ceil(y);
  }
  if (!PrepareDrawState(rotation, centre, color)) {
    return;
  }
  const float width = static_cast<float>(m_imageWidth);
  const float height = static_cast<float>(m_imageHeight);
  // u and v are the picture's share of the texture, negated for a flip. Example: 300 x 100 in 512
  // x 128 gives u = 0.586 and v = 0.781, so the quad samples u 0..0.586 and v 1..0.219, the
  // picture's rows at the texture's bottom.
  const float u = (flipX ? -width : width) / static_cast<float>(m_textureWidth);
  const float v = (flipY ? -height : height) / static_cast<float>(m_textureHeight);
  const float corners[4][4] = {
      {x, y, 0, 1}, {x + width, y, u, 1}, {x, y + height, 0, 1 - v}, {x + width, y + height, u, 1 - v}};
  SubmitQuad(corners);
}

void Surface::DrawRectMapped(const Rect& dst, const Rect& src, PackedColor color, float rotation,
                             const Vec2& centre, bool flipX, bool flipY) {
  // Culls only vertically: a destination wholly above 0 or below the view height is skipped, as is
  // a colour whose low alpha byte is 0. Off-screen destinations to the left or right still draw.
  if (!IsLoaded() || dst.bottom < 0 || dst.top > GetViewHeight() || (color & 0xFF) == 0) {
    return;
  }
  Rect target = dst;
  if (IsPixelSnapping()) {
    SnapRect(target);
  }
  if (!PrepareDrawState(rotation, centre, color)) {
    return;
  }
  // Example: source (0, 0, 64, 32) in a 256 x 128 texture gives (0, 1) to (0.25, 0.75).
  const Vec2 upperLeft = TexCoordOf(src.left, src.top);
  const Vec2 lowerRight = TexCoordOf(src.right, src.bottom);
  // Flips negate the coordinates rather than swapping edges, so the texels a flipped draw shows
  // depend on the sampler's addressing.
  const float uSign = flipX ? -1.0f : 1.0f;
  const float vSign = flipY ? -1.0f : 1.0f;
  const float left = uSign * upperLeft.x;
  const float right = uSign * lowerRight.x;
  const float top = vSign * upperLeft.y;
  const float bottom = vSign * lowerRight.y;
  const float corners[4][4] = {{target.left, target.top, left, top},
                               {target.right, target.top, right, top},
                               {target.left, target.bottom, left, bottom},
                               {target.right, target.bottom, right, bottom}};
  SubmitQuad(corners);
}

void Surface::DrawScaled(float x, float y, const Vec2& scale, uint32_t alignment, PackedColor color,
                         float rotation, const Vec2& centre, RenderBatcher* batcher, bool flipX, bool flipY) {
  const Vec2 size = GetImageSize();
  const Vec2 anchor = AlignmentOffset(size, alignment);
  // The unscaled destination has the alignment anchor at (x, y) and is then scaled about that
  // alignment; the source is the whole picture in picture pixels.
  Rect dst(x - anchor.x, y - anchor.y, x - anchor.x + size.x, y - anchor.y + size.y);
  ScaleRectAroundAlignment(dst, alignment, scale);
  const Rect whole(0, 0, size.x, size.y);
  // The batched path drops rotation, centre and flips.
  if (batcher != nullptr) {
    batcher->AddTexturedQuad(this, dst, whole, color);
  } else {
    DrawRectMapped(dst, whole, color, rotation, centre, flipX, flipY);
  }
}

void Surface::DrawScaledRotatedAtOffset(float x, float y, const Vec2& scale, uint32_t alignment,
                                        PackedColor color, float rotation, const Vec2& offset,
                                        RenderBatcher* batcher, bool flipX, bool flipY) {
  // The offset is relative to (x, y), so an offset of (0, 0) turns the picture about its anchor
  // point.
  DrawScaled(x, y, scale, alignment, color, rotation, Vec2(x + offset.x, y + offset.y), batcher, flipX,
             flipY);
}

void Surface::DrawSubRectScaled(float x, float y, const Rect& src, const Vec2& scale, uint32_t alignment,
                                PackedColor color, bool flipX, bool flipY, RenderBatcher* batcher) {
  // Only a scale of exactly (0, 0) is skipped; a single zero axis is passed on.
  if (scale.x == 0 && scale.y == 0) {
    return;
  }
  // The destination takes the unflipped source size, so it stays positive.
  Rect dst(0, 0, src.GetWidth(), src.GetHeight());
  Rect source = src;
  // Swapped edges make the source width or height negative, reversing the texture coordinates;
  // DrawRectMapped is therefore called without its own flips.
  if (flipX) {
    std::swap(source.left, source.right);
  }
  if (flipY) {
    std::swap(source.top, source.bottom);
  }
  if (alignment != ALIGNMENT_UPPER_LEFT) {
    // The anchor follows the flipped source's size, negative along a flipped axis.
    const Vec2 anchor = AlignmentOffset(Vec2(source.GetWidth(), source.GetHeight()), alignment);
    x -= anchor.x;
    y -= anchor.y;
  }
  // With upper-left alignment no anchor is subtracted, so (x, y) is the corner itself.
  dst.Offset(Vec2(x, y));
  ScaleRectAroundAlignment(dst, alignment, scale);
  if (batcher != nullptr) {
    batcher->AddTexturedQuad(this, dst, source, color);
  } else {
    DrawRectMapped(dst, source, color, 0, Vec2(), false, false);
  }
}

// ---- Free functions ----

void DrawSurfaceScaled(Surface& surface, float x, float y, const Vec2& scale, uint32_t alignment,
                       PackedColor color, float rotation, RenderBatcher* batcher, bool flipX, bool flipY) {
  surface.DrawScaled(x, y, scale, alignment, color, rotation, Vec2(x, y), batcher, flipX, flipY);
}

void SurfaceReleaseCallback(Surface* surface) {
  // Clearing the block first lets a file that failed before be tried again at the first bind after
  // the device returns.
  surface->m_reloadBlocked = false;
  if (surface->HasTexture()) {
    surface->ReleaseTexture();
  }
}

void SurfaceRestoreCallback(Surface* surface) {
  // Connected only for surfaces that went through CreateBlank. A surface that already has a
  // texture is left alone, and memory and none sources are not rebuilt.
  if (surface->HasTexture()) {
    return;
  }
  if (surface->m_source == SURFACE_SOURCE_FILE) {
    surface->ReloadFromFileName();
  } else if (surface->m_source == SURFACE_SOURCE_BLANK) {
    // Rebuilding at the image size picks the same power-of-two texture size again.
    surface->CreateBlank(surface->m_imageWidth, surface->m_imageHeight);
  }
}
