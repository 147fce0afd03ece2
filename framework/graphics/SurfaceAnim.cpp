/*
 * Frame bookkeeping for a Surface cut into a grid of equal frames. Every way of getting new pixels
 * (loading from memory, creating a blank image, uploading a soft surface) resets the frame to the
 * whole image, while a reload from the file name puts back the grid it had. SetFrameGrid and
 * SetFrameSize each derive one pair of values from the other by integer division of the image
 * size. The draw methods turn a (column, row) pair into a source rectangle of frame size, and fall
 * through to the Surface's plain draw calls while the frame still covers the whole image.
 */
#include "graphics/SurfaceAnim.h"

#include "core/Alignment.h"
#include "graphics/RectMath.h"
#include "graphics/RenderBatcher.h"
#include "runtime/LogMessage.h"

bool SurfaceAnim::LoadImageFromMemory(const uint8_t* data, size_t size) {
  // The frame is reset whether or not the load succeeded, so it always matches whatever size the
  // Surface then reports.
  const bool loaded = Surface::LoadImageFromMemory(data, size);
  MakeWholeImageOneFrame();
  return loaded;
}

bool SurfaceAnim::CreateBlank(int32_t width, int32_t height) {
  const bool created = Surface::CreateBlank(width, height);
  MakeWholeImageOneFrame();
  return created;
}

bool SurfaceAnim::UploadSoftSurface(const SoftSurface& soft, int32_t, bool, bool) {
  const bool uploaded = Surface::UploadSoftSurface(soft, 0, true, false);
  MakeWholeImageOneFrame();
  return uploaded;
}

// The grid and frame size are saved before the base reload and restored after it, so the layout
// set before survives the reload.
bool SurfaceAnim::ReloadFromFileName() {
  const int32_t columns = m_columns;
  const int32_t rows = m_rows;
  const float frameWidth = m_frameWidth;
  const float frameHeight = m_frameHeight;
  const bool loaded = Surface::ReloadFromFileName();
  m_columns = columns;
  m_rows = rows;
  m_frameWidth = frameWidth;
  m_frameHeight = frameHeight;
  return loaded;
}

void SurfaceAnim::MakeWholeImageOneFrame() {
  m_frameWidth = static_cast<float>(GetImageWidth());
  m_frameHeight = static_cast<float>(GetImageHeight());
}

// Exact float comparison holds because both sides come from the same integer image size;
// SetFrameGrid(1, 1) makes it true again, e.g. a 64x32 image gives 64 / 1 and 32 / 1.
bool SurfaceAnim::IsOneWholeFrame() const {
  return m_frameWidth == static_cast<float>(GetImageWidth()) &&
         m_frameHeight == static_cast<float>(GetImageHeight());
}

void SurfaceAnim::SetFrameGrid(int32_t columns, int32_t rows) {
  if (columns < 1 || rows < 1) {
    LogMessage("SurfaceAnim: a frame grid of %d x %d is refused", columns, rows);
    return;
  }
  m_columns = columns;
  m_rows = rows;
  // Integer division drops remainders: a 100-pixel wide image in 3 columns gives 33-pixel frames,
  // and the rightmost pixel column belongs to no frame.
  m_frameWidth = static_cast<float>(GetImageWidth() / columns);
  m_frameHeight = static_cast<float>(GetImageHeight() / rows);
}

void SurfaceAnim::SetFrameSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1) {
    LogMessage("SurfaceAnim: a frame size of %d x %d is refused", width, height);
    return;
  }
  m_frameWidth = static_cast<float>(width);
  m_frameHeight = static_cast<float>(height);
  // Counts can come out 0 when a frame is larger than the image, e.g. width 128 on a 100-pixel
  // image gives 0 columns; the frame size is kept anyway.
  m_columns = GetImageWidth() / width;
  m_rows = GetImageHeight() / height;
}

float SurfaceAnim::GetFrameAspect() const { return m_frameHeight == 0 ? 1 : m_frameWidth / m_frameHeight; }

void SurfaceAnim::DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                            const Vec2& centre) {
  // A whole-image frame goes through the Surface's own draw, and column and row are ignored.
  if (IsOneWholeFrame()) {
    DrawAt(x, y, color, rotation, centre, false, false);
    return;
  }
  // Source origin of the frame: column 2, row 1 with 32x16 frames starts at texel (64, 16).
  const float left = static_cast<float>(column) * m_frameWidth;
  const float top = static_cast<float>(row) * m_frameHeight;
  // The destination has the frame's own size at (x, y), so the frame is drawn unscaled.
  DrawRectMapped(Rect(x, y, x + m_frameWidth, y + m_frameHeight),
                 Rect(left, top, left + m_frameWidth, top + m_frameHeight), color, rotation, centre, false,
                 false);
}

void SurfaceAnim::DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale,
                                  uint32_t alignment, PackedColor color, float rotation, const Vec2& centre,
                                  bool flipX, bool flipY, RenderBatcher* batcher, float padding) {
  // Only a scale of 0 on both axes skips the draw; a single zero axis still goes on.
  if (scale.x == 0 && scale.y == 0) {
    return;
  }
  // Flips need the source-mapped path below, so the whole-image shortcut is taken only without
  // them.
  if (IsOneWholeFrame() && !flipX && !flipY) {
    DrawScaled(x, y, scale, alignment, color, rotation, centre, batcher, false, false);
    return;
  }
  // Padding 0 gives a trim of 0.5 texel, -1 gives 0 and 3 gives 1.5.
  const float trim = (padding == 0 ? 1 : padding == -1 ? 0 : padding) / 2;
  const float fw = m_frameWidth;
  const float fh = m_frameHeight;
  const float left = static_cast<float>(column) * fw;
  const float top = static_cast<float>(row) * fh;
  // Source rectangle in texels, e.g. 32-texel frames, column 1 and trim 0.5 give left 32.5 and
  // right 64.
  Rect src(left + trim, top + trim, left + fw, top + fh);
  // Swapping the horizontal edges mirrors the frame; the trim moves onto the value sampled at the
  // screen-left side.
  if (flipX) {
    src.left = left + fw - trim;
    src.right = left;
  }
  // Swapping the vertical edges mirrors the frame top to bottom.
  if (flipY) {
    src.top = top + fh;
    src.bottom = top + trim;
  }
  // The anchor's offset inside an unscaled frame; subtracting it puts that anchor at (x, y) before
  // dst is scaled about the alignment.
  const Vec2 anchor = AlignmentOffset(Vec2(fw, fh), alignment);
  Rect dst(x - anchor.x, y - anchor.y, x - anchor.x + fw, y - anchor.y + fh);
  ScaleRectAroundAlignment(dst, alignment, scale);
  // Batched quads carry no rotation, so any rotated draw is mapped and drawn at once instead.
  if (batcher != nullptr && rotation == 0) {
    batcher->AddTexturedQuad(this, dst, src, color);
  } else {
    DrawRectMapped(dst, src, color, rotation, centre, false, false);
  }
}

void DrawAnimFrameRotatedAtOffset(SurfaceAnim& anim, float x, float y, int32_t column, int32_t row,
                                  const Vec2& scale, uint32_t alignment, PackedColor color, float rotation,
                                  const Vec2& offset, bool flipX, bool flipY, RenderBatcher* batcher,
                                  float padding) {
  // The turning centre is passed in screen coordinates, (x, y) plus the offset.
  anim.DrawFrameScaled(x, y, column, row, scale, alignment, color, rotation, Vec2(x + offset.x, y + offset.y),
                       flipX, flipY, batcher, padding);
}
