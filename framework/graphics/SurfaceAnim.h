#pragma once

#include <cstdint>

#include "core/Vec2i.h"
#include "graphics/Surface.h"

// A surface cut into a grid of equal frames (sprite sheets, the nine frames of a box). Loading
// makes the whole picture one frame and keeps the column and row counts; a reload keeps the
// grid as it was.
class SurfaceAnim : public Surface {
public:
  bool LoadImageFromMemory(const uint8_t* data, size_t size) override;
  bool CreateBlank(int32_t width, int32_t height) override;
  // Always uploads level 0 into a new texture without mips, whatever is asked.
  bool UploadSoftSurface(const SoftSurface& soft, int32_t mipLevel, bool create, bool hasMips) override;
  bool ReloadFromFileName() override;

  // Cuts the picture into columns x rows frames (integer divisions of the image size); counts
  // below 1 are refused with a log line.
  virtual void SetFrameGrid(int32_t columns, int32_t rows);
  // Frames of width x height; the counts are the image size divided by them. Sizes below 1
  // are refused with a log line.
  virtual void SetFrameSize(int32_t width, int32_t height);
  // Frame (column, row) at its own size with its upper-left corner at (x, y).
  virtual void DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                         const Vec2& centre);
  // Frame (column, row) scaled about the alignment's anchor placed at (x, y); flips mirror the
  // frame's source. Padding (0 means 1, -1 means none) trims half its value from the source's
  // screen-left and top sides. With a batcher and no rotation the quad goes into the batcher,
  // else it is drawn at once.
  virtual void DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale,
                               uint32_t alignment, PackedColor color, float rotation, const Vec2& centre,
                               bool flipX, bool flipY, RenderBatcher* batcher, float padding);

  void SetFrameGridFromPair(const Vec2i& pair) { SetFrameGrid(pair.x, pair.y); }
  int32_t GetColumns() const { return m_columns; }
  int32_t GetRows() const { return m_rows; }
  float GetFrameWidth() const { return m_frameWidth; }
  float GetFrameHeight() const { return m_frameHeight; }
  // Frame width / frame height; 1 while the frame height is 0.
  float GetFrameAspect() const;

private:
  void MakeWholeImageOneFrame();
  bool IsOneWholeFrame() const;

  int32_t m_columns = 1;
  int32_t m_rows = 1;
  float m_frameWidth = 0;
  float m_frameHeight = 0;
};

// DrawFrameScaled turning about (x, y) + offset.
void DrawAnimFrameRotatedAtOffset(SurfaceAnim& anim, float x, float y, int32_t column, int32_t row,
                                  const Vec2& scale, uint32_t alignment, PackedColor color, float rotation,
                                  const Vec2& offset, bool flipX, bool flipY, RenderBatcher* batcher,
                                  float padding);
