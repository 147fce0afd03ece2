#pragma once

#include "graphics/SurfaceAnim.h"

// A frame-grid surface whose frames are drawn wrapped once around a sphere of radius 32 x scale
// centred on the given point, the frame's top at the upper pole; rotation turns the sphere about
// the centre the caller gives. The sphere is drawn at once, never batched.
class Surface3D : public SurfaceAnim {
public:
  void DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                 const Vec2& centre) override;
  void DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale, uint32_t alignment,
                       PackedColor color, float rotation, const Vec2& centre, bool flipX, bool flipY,
                       RenderBatcher* batcher, float padding) override;

  // While set, both frame draws draw nothing.
  void SetSphereDrawingDisabled(bool disabled) { m_sphereDrawingDisabled = disabled; }
  bool IsSphereDrawingDisabled() const { return m_sphereDrawingDisabled; }

private:
  void DrawSphere(float x, float y, int32_t column, int32_t row, float scale, PackedColor color,
                  float rotation, const Vec2& centre);

  bool m_sphereDrawingDisabled = false;
};
