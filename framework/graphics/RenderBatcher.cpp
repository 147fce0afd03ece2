#include "graphics/RenderBatcher.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "graphics/RenderDevice.h"
#include "graphics/RenderStacks.h"
#include "graphics/Surface.h"

namespace {

static_assert(sizeof(RenderBatcher::Vertex) == 24, "PositionTexColorLayout is 24 bytes");

// Colour, alpha and depth written, triangle list; added to every batch's state.
constexpr uint64_t kBatchWrites = gpu::kStateWriteRgb | gpu::kStateWriteA | gpu::kStateWriteZ;
static_assert(kBatchWrites == 0x400000000F, "the batch state");

// The distance between welded corners, in world view scales.
constexpr float kWeldDistance = 16;

}  // namespace

void RenderBatcher::AddTexturedQuad(Surface* surface, const Rect& dst, const Rect& src, PackedColor color) {
  if (surface == nullptr || dst.bottom < 0 || dst.top > GetViewHeight() || (color & 0xFF) == 0 ||
      !surface->IsLoaded()) {
    return;
  }
  Rect d = dst;
  if (IsPixelSnapping()) {
    d = Rect(std::ceil(d.left), std::ceil(d.top), std::ceil(d.right), std::ceil(d.bottom));
  }
  if (!m_batches.empty() && m_batches.back().surface == surface) {
    m_batches.back().vertexCount += 6;
  } else if (!m_weldMode || m_batches.empty()) {
    m_batches.push_back({surface, 6});
  }
  if (surface->GetBlendMode() == BLEND_PREMULTIPLIED) {
    color = PremultiplyColor(color);
  }
  const uint8_t c1 = static_cast<uint8_t>(color >> 8);
  const uint8_t c2 = static_cast<uint8_t>(color >> 16);
  const uint8_t c3 = static_cast<uint8_t>(color >> 24);
  const uint8_t alpha = static_cast<uint8_t>(color);
  const Vec2 upperLeft = surface->TexCoordOf(src.left, src.top);
  const Vec2 lowerRight = surface->TexCoordOf(src.right, src.bottom);

  const Vertex upperLeftCorner = {d.left, d.top, 0, upperLeft.x, upperLeft.y, {c1, c2, c3, alpha}};
  const Vertex lowerRightCorner = {d.right, d.bottom, 0, lowerRight.x, lowerRight.y, {c1, c2, c3, alpha}};
  const Vertex quad[6] = {
      upperLeftCorner,  {d.right, d.top, 0, lowerRight.x, upperLeft.y, {c1, c2, c3, alpha}},
      lowerRightCorner, upperLeftCorner,
      lowerRightCorner, {d.left, d.bottom, 0, upperLeft.x, lowerRight.y, {c1, c2, c3, alpha}}};
  // One append of the whole quad: a single capacity check and no zero-filling.
  const size_t first = m_vertices.size();
  m_vertices.insert(m_vertices.end(), std::begin(quad), std::end(quad));
  if (m_weldMode && first > 0) {
    WeldCorners(first);
  }
}

void RenderBatcher::WeldCorners(size_t firstNew) {
  const float distance = kWeldDistance * GetWorldWeldScale();
  const float limit = distance * distance;
  if (!(distance > 0)) {
    return;
  }
  Vertex* quad = &m_vertices[firstNew];
  for (const size_t corner : {size_t{0}, size_t{1}, size_t{5}}) {
    Vertex& vertex = quad[corner];
    const Vertex* nearest = nullptr;
    for (size_t i = 0; i < firstNew; ++i) {
      const Vertex& earlier = m_vertices[i];
      const float dx = earlier.x - vertex.x;
      const float dy = earlier.y - vertex.y;
      const float dz = earlier.z - vertex.z;
      if (dx * dx + dy * dy + dz * dz < limit) {
        nearest = &earlier;
      }
    }
    if (nearest != nullptr) {
      vertex.x = nearest->x;
      vertex.y = nearest->y;
      vertex.z = nearest->z;
    }
  }
  quad[3].x = quad[0].x;
  quad[3].y = quad[0].y;
  quad[3].z = quad[0].z;
}

void RenderBatcher::SubmitBatches(int32_t mode, int64_t state, const Mat4& model) {
  if (mode == SUBMIT_DRAW_AND_CLEAR || mode == SUBMIT_UPLOAD_ONLY) {
    if (m_batches.empty()) {
      return;
    }
    if (m_vertices.empty()) {
      m_batches.clear();
      return;
    }
    const uint32_t count = static_cast<uint32_t>(m_vertices.size());
    if (gpu::AllocTransientVertexBuffer(m_uploaded, count, PositionTexColorLayout())) {
      std::memcpy(m_uploaded.data, m_vertices.data(), m_uploaded.size);
    }
  }
  if (mode == SUBMIT_DRAW_AND_CLEAR || mode == SUBMIT_DRAW_ONLY) {
    gpu::SetUniform(GetRenderUniform(RenderUniform::Hsl), Mat4::Identity().m);
    uint32_t start = 0;
    while (!m_batches.empty()) {
      const Batch batch = m_batches.front();
      m_batches.pop_front();
      const uint32_t count = static_cast<uint32_t>(batch.vertexCount);
      batch.surface->BindTexture();
      if (batch.surface->HasTexture()) {
        PackedColor unused = 0;
        const uint64_t bits =
            state == kBatchState ? batch.surface->GetBlendState(unused) : static_cast<uint64_t>(state);
        gpu::SetState(bits | kBatchWrites);
        gpu::SetTransform(model);
        gpu::SetVertexBuffer(m_uploaded, start, count);
        SubmitWithProgram(GetShaderProgram(ShaderProgram::VertexColoredTexture));
      }
      start += count;
    }
  }
  if (mode == SUBMIT_DRAW_AND_CLEAR || mode == SUBMIT_CLEAR_VERTICES) {
    m_vertices.clear();
  }
}

RenderBatcher& GetGlobalBatcher() {
  static RenderBatcher batcher;
  return batcher;
}

void FlushGlobalBatcher() {
  GetGlobalBatcher().SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
}

RenderBatcher& GetWorldBatcher() {
  static RenderBatcher batcher;
  return batcher;
}

void ResetGlobalBatchers() {
  GetGlobalBatcher() = RenderBatcher();
  GetWorldBatcher() = RenderBatcher();
}
