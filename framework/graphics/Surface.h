#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/ConnectionTracker.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "graphics/gpu/Handles.h"

class RenderBatcher;
class SoftSurface;

// How a surface's draws blend (colour and alpha alike). A surface without alpha never blends.
enum BlendMode : int32_t {
  BLEND_NORMAL = 0,         // source alpha, inverse source alpha
  BLEND_ADDITIVE = 1,       // source alpha, one
  BLEND_PREMULTIPLIED = 2,  // one, inverse source alpha; the draw colour is premultiplied too
  BLEND_MULTIPLY = 3,       // destination colour, zero
  BLEND_MULTIPLY_OVER = 4,  // destination colour, inverse source alpha
};

// How a surface's texture is addressed; kind 1 also premultiplies alpha files when they load.
enum TextureKind : int32_t {
  TEXTURE_REPEATING = 0,
  TEXTURE_CLAMPED_PREMULTIPLIED = 1,
};

// Where a surface's pixels came from, which decides how it gets its texture back after a
// video change.
enum SurfaceSource : int32_t {
  SURFACE_SOURCE_NONE = 0,
  SURFACE_SOURCE_FILE = 1,  // reloaded from its file name when next bound
  SURFACE_SOURCE_MEMORY = 2,
  SURFACE_SOURCE_BLANK = 3,  // made blank again when the surfaces are restored
};

// One GPU texture with the operations that draw it. The texture is a power of two in size; the
// picture fills its first image-width columns and last image-height rows (rows are stored
// bottom-up), so a point (x, y) of the picture, y down, has u = x / texture width and
// v = 1 - y / texture height.
//
// A surface counts as loaded when it has a texture or a file name; every draw of a surface that
// is not loaded does nothing. Textured draws flush the global batcher first, so that batched and
// immediate draws keep their order. Around a video change the drawing state's unload signal
// takes every texture; a surface with a file name reloads it when it is next bound (once: after
// a failed attempt it waits for the next unload), a blank one is made again by the load signal.
class Surface : public ConnectionTracker {
public:
  Surface() = default;
  // Releases the texture.
  virtual ~Surface();

  // ---- Loading ----

  // Reads the file whole (under the executable's folder when addBasePath; MVPACK unpacked, no
  // larger than its texture header allows) and loads it from memory, keeping the name for
  // reloads. An empty name only releases the texture.
  bool LoadImageFile(const std::string& name, bool addBasePath);
  // MVTXTR data; JPEG data and anything else are refused, each refusal with a log line naming
  // its reason. The texture is released first.
  virtual bool LoadImageFromMemory(const uint8_t* data, size_t size);
  // Creates the texture from MVTXTR data and every mip level in it. A kind-1 surface loading an
  // alpha file turns premultiplied; a premultiplied surface premultiplies alpha pixels.
  bool LoadTextureFileData(const uint8_t* data, size_t size);
  // A zero-filled RGBA texture of the next powers of two above the size (1 to 16384 each).
  virtual bool CreateBlank(int32_t width, int32_t height);
  // Uploads the soft surface's pixels into the mip level; with create a new texture (mipmapped
  // when hasMips) is made first. A level-0 upload of pixels smaller than the texture clears the
  // level and puts them in its lower-left corner (the picture's place).
  virtual bool UploadSoftSurface(const SoftSurface& soft, int32_t mipLevel, bool create, bool hasMips);
  // Destroys the texture and takes its bytes off the texture total.
  virtual void ReleaseTexture();
  // LoadImageFile of the kept name and base-path flag.
  virtual bool ReloadFromFileName();

  // ---- Drawing ----

  // The whole picture with its upper-left corner at (x, y), turned by rotation degrees about
  // centre; a flip mirrors through negated texture coordinates. Not culled.
  virtual void DrawAt(float x, float y, PackedColor color = 0xFFFFFFFF, float rotation = 0,
                      const Vec2& centre = Vec2(), bool flipX = false, bool flipY = false);
  // The source rectangle (picture pixels) into the destination rectangle (screen pixels).
  // Nothing is drawn for a destination wholly above or below the view or a colour of alpha 0.
  virtual void DrawRectMapped(const Rect& dst, const Rect& src, PackedColor color = 0xFFFFFFFF,
                              float rotation = 0, const Vec2& centre = Vec2(), bool flipX = false,
                              bool flipY = false);
  // The whole picture scaled about the alignment's anchor placed at (x, y). With a batcher the
  // quad goes into it (without rotation or flips), else it is drawn at once.
  void DrawScaled(float x, float y, const Vec2& scale, uint32_t alignment, PackedColor color, float rotation,
                  const Vec2& centre, RenderBatcher* batcher, bool flipX, bool flipY);
  // DrawScaled turning about (x, y) + offset.
  void DrawScaledRotatedAtOffset(float x, float y, const Vec2& scale, uint32_t alignment, PackedColor color,
                                 float rotation, const Vec2& offset, RenderBatcher* batcher, bool flipX,
                                 bool flipY);
  // A part of the picture scaled about the alignment's anchor at (x, y); flips swap the source
  // edges. Nothing for a scale of (0, 0).
  void DrawSubRectScaled(float x, float y, const Rect& src, const Vec2& scale, uint32_t alignment,
                         PackedColor color, bool flipX, bool flipY, RenderBatcher* batcher);

  // ---- Draw state ----

  // Reloads a lost texture from the file name first (see the class comment), then binds the
  // texture to stage 0 with the sampler flags of the kind and sampling.
  void BindTexture();
  // Flushes the global batcher, binds the texture, sets rotation, colour (premultiplied in mode
  // 2), brightness 1, the colour transform and the state of a triangle strip. False (nothing to
  // draw) when the surface has no texture after all.
  bool PrepareDrawState(float rotation, const Vec2& centre, PackedColor color);
  // The blend bits of the render state for this surface; premultiplies color in mode 2.
  uint64_t GetBlendState(PackedColor& color) const;

  // ---- Settings and facts ----

  // Smooth (bilinear) or point sampling; smooth at first.
  void SetLinearFiltering(bool on) { m_smoothSampling = on; }
  // Takes effect at the next bind, and for premultiplying at the next load.
  void SetTextureKind(TextureKind kind) { m_textureKind = kind; }
  TextureKind GetTextureKind() const { return m_textureKind; }
  void SetBlendMode(BlendMode mode) { m_blendMode = mode; }
  BlendMode GetBlendMode() const { return m_blendMode; }

  bool IsLoaded() const { return m_texture.IsValid() || !m_fileName.empty(); }
  bool HasTexture() const { return m_texture.IsValid(); }
  gpu::TextureHandle GetTexture() const { return m_texture; }
  int32_t GetTextureWidth() const { return m_textureWidth; }
  int32_t GetTextureHeight() const { return m_textureHeight; }
  int32_t GetImageWidth() const { return m_imageWidth; }
  int32_t GetImageHeight() const { return m_imageHeight; }
  Vec2 GetImageSize() const;
  bool UsesAlpha() const { return m_usesAlpha; }
  int32_t GetMipLevelCount() const { return m_mipLevelCount; }
  // Bytes this texture adds to the drawing state's texture total.
  int32_t GetCountedBytes() const { return m_countedBytes; }
  const std::string& GetFileName() const { return m_fileName; }
  SurfaceSource GetSource() const { return m_source; }
  // The point of the picture (x, y), y down, as texture coordinates.
  Vec2 TexCoordOf(float x, float y) const {
    return Vec2(x / static_cast<float>(m_textureWidth), 1 - y / static_cast<float>(m_textureHeight));
  }

protected:
  // PrepareDrawState with the state's write and primitive bits given.
  bool PrepareTexturedDraw(float rotation, const Vec2& centre, PackedColor color, uint64_t state);

private:
  friend void SurfaceReleaseCallback(Surface* surface);
  friend void SurfaceRestoreCallback(Surface* surface);

  // Counts the bytes towards the texture total.
  void CountTextureBytes(int32_t bytes);
  // Connects the release (and with restore also the restore) callback to the drawing state's
  // signals, once.
  void ConnectDeviceSignals(bool restore);
  // Submits the four vertices (x, y, u, v), upper left, upper right, lower left, lower right.
  void SubmitQuad(const float (&corners)[4][4]);

  gpu::TextureHandle m_texture;
  int32_t m_textureWidth = 0;
  int32_t m_textureHeight = 0;
  int32_t m_imageWidth = 0;
  int32_t m_imageHeight = 0;
  bool m_usesAlpha = false;
  TextureKind m_textureKind = TEXTURE_REPEATING;
  BlendMode m_blendMode = BLEND_NORMAL;
  int32_t m_mipLevelCount = 0;
  int32_t m_countedBytes = 0;
  std::string m_fileName;
  SurfaceSource m_source = SURFACE_SOURCE_NONE;
  bool m_smoothSampling = true;
  bool m_addBasePath = true;
  // A load through the file name failed: binds do not retry until the next unload.
  bool m_reloadBlocked = false;
  bool m_releaseConnected = false;
  bool m_restoreConnected = false;
};

// DrawScaled turning about (x, y).
void DrawSurfaceScaled(Surface& surface, float x, float y, const Vec2& scale, uint32_t alignment,
                       PackedColor color, float rotation, RenderBatcher* batcher, bool flipX, bool flipY);

// The unload signal's slot: releases the texture, and lets a failed reload be tried again.
void SurfaceReleaseCallback(Surface* surface);
// The load signal's slot: a surface without a texture reloads its file (source File) or is
// made blank again at its image size (source Blank).
void SurfaceRestoreCallback(Surface* surface);

// Channel c of each of the three colour channels := trunc(c * alpha / 255.0).
PackedColor PremultiplyColor(PackedColor color);
