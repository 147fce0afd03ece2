/*
 * Draws a frame of a SurfaceAnim grid wrapped around a sphere instead of as a flat quad. Both
 * frame-draw overrides check the disable flag and hand off to DrawSphere; the scaled one uses only
 * scale.x as the radius factor and ignores alignment, flips, batcher and padding. DrawSphere sets
 * state through Surface's PrepareTexturedDraw with a triangle-list state. It then fills fresh
 * transient vertex and index buffers on every call and submits them with the normal-texture
 * program.
 */
#include "graphics/Surface3D.h"

#include <cmath>

#include "core/MathConstants.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderStacks.h"
#include "graphics/gpu/Gpu.h"

namespace {

// 13 rings of 13 vertices: latitude 90 - 15 j degrees, longitude 30 k degrees.
constexpr int kRings = 13;
// Twelve bands between the 13 rings, and twelve segments between the 13 meridians.
constexpr int kBands = kRings - 1;
constexpr float kRadius = 32;
// 169 vertices. Longitudes 0 and 360 are both kept, so the seam carries the u of both frame edges.
constexpr uint32_t kVertexCount = kRings * kRings;
// 12 segments x (1 + 10 x 2 + 1) triangles = 264 triangles, x 3 = 792; each polar band gives one
// triangle per segment and each inner band gives two.
constexpr uint32_t kIndexCount = 792;

// Colour, alpha and depth written, triangle list; the blend bits are added per surface.
constexpr uint64_t kSphereState = gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateWriteZ;

}  // namespace

void Surface3D::DrawFrame(float x, float y, int32_t column, int32_t row, PackedColor color, float rotation,
                          const Vec2& centre) {
  if (!m_sphereDrawingDisabled) {
    DrawSphere(x, y, column, row, 1, color, rotation, centre);
  }
}

void Surface3D::DrawFrameScaled(float x, float y, int32_t column, int32_t row, const Vec2& scale, uint32_t,
                                PackedColor color, float rotation, const Vec2& centre, bool, bool,
                                RenderBatcher*, float) {
  // Only scale.x sizes the sphere; scale.y counts only in the (0, 0) check.
  if (!m_sphereDrawingDisabled && !(scale.x == 0 && scale.y == 0)) {
    DrawSphere(x, y, column, row, scale.x, color, rotation, centre);
  }
}

void Surface3D::DrawSphere(float x, float y, int32_t column, int32_t row, float scale, PackedColor color,
                           float rotation, const Vec2& centre) {
  if (!IsLoaded()) {
    return;
  }
  if (!PrepareTexturedDraw(rotation, centre, color, kSphereState)) {
    return;
  }

  gpu::TransientVertexBuffer vertices;
  gpu::TransientIndexBuffer indices;
  if (!gpu::AllocTransientVertexBuffer(vertices, kVertexCount, PositionNormalTexLayout()) ||
      !gpu::AllocTransientIndexBuffer(indices, kIndexCount)) {
    return;
  }
  // Example: a scale of 2 gives a radius of 64 pixels.
  const float radius = kRadius * scale;
  const float textureWidth = static_cast<float>(GetTextureWidth());
  const float textureHeight = static_cast<float>(GetTextureHeight());
  // Example: a 64-wide frame in a 256-wide texture gives frameU = 0.25, so column 1 spans u
  // 0.25..0.5.
  const float frameU = GetFrameWidth() / textureWidth;
  const float frameV = GetFrameHeight() / textureHeight;
  const float leftU = static_cast<float>(column) * frameU;
  // v counts down from 1 because the texture's top row is at v = 1.
  const float topV = 1 - static_cast<float>(row) * frameV;
  float* vertex = reinterpret_cast<float*>(vertices.data);
  for (int j = 0; j < kRings; ++j) {
    const float latitude = DegreesToRadians(90.0f - 15.0f * static_cast<float>(j));
    for (int k = 0; k < kRings; ++k) {
      const float longitude = DegreesToRadians(30.0f * static_cast<float>(k));
      // The unit direction serves as both the position offset and the normal. At j = 0 all 13
      // vertices meet at one pole point, and likewise at j = 12.
      const float nx = std::cos(longitude) * std::cos(latitude);
      const float ny = std::sin(latitude);
      const float nz = std::sin(longitude) * std::cos(latitude);
      // The position's z stays 0, flattening the sphere onto the screen plane, while the normal
      // keeps nz.
      const float values[8] = {x + radius * nx,
                               y + radius * ny,
                               0,
                               nx,
                               ny,
                               nz,
                               leftU + static_cast<float>(k) / kBands * frameU,
                               topV - static_cast<float>(j) / kBands * frameV};
      for (const float value : values) {
        *vertex++ = value;
      }
    }
  }
  uint16_t* index = indices.data;
  for (int band = 0; band < kBands; ++band) {
    for (int segment = 0; segment < kBands; ++segment) {
      // a is vertex segment of ring band, and b is the same longitude on the next ring.
      const uint16_t a = static_cast<uint16_t>(band * kRings + segment);
      const uint16_t b = static_cast<uint16_t>(a + kRings);
      // Top-band triangles a, b, a + 1 are skipped because a and a + 1 coincide at the pole; the
      // bottom band skips its second triangle for the same reason with b and b + 1.
      if (band != 0) {
        *index++ = a;
        *index++ = b;
        *index++ = static_cast<uint16_t>(a + 1);
      }
      if (band != kBands - 1) {
        *index++ = static_cast<uint16_t>(a + 1);
        *index++ = b;
        *index++ = static_cast<uint16_t>(b + 1);
      }
    }
  }
  gpu::SetVertexBuffer(vertices, 0, kVertexCount);
  gpu::SetIndexBuffer(indices, 0, kIndexCount);
  SubmitWithProgram(GetShaderProgram(ShaderProgram::NormalTexture));
}
