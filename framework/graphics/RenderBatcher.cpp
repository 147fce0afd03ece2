#include "graphics/RenderBatcher.h"

#include <cmath>

#include <emmintrin.h>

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

// A quad is nine 16-byte blocks, and the vertex stream starts on a 16-byte boundary.
static_assert(6 * sizeof(RenderBatcher::Vertex) % 16 == 0, "quads stay 16-byte aligned");

// Writes the six corners of the quad d (upper left, upper right, lower right, upper left, lower
// right, lower left) as nine 16-byte stores. Written field by field, the corners would take four
// times as many stores, and a long run of quads is bound by its stores. They bypass the cache:
// the vertices are for the GPU, and a frame's worth would only push everything else out of it.
// colorBits: the four colour bytes in memory order.
void WriteQuad(RenderBatcher::Vertex* out, const Rect& d, Vec2 upperLeft, Vec2 lowerRight,
               uint32_t colorBits) {
  // Each vertex is three pairs of floats: position, (z, u) and (v, colour).
  const auto pair = [](float a, float b) { return _mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b)); };
  const __m128 leftTop = pair(d.left, d.top);
  const __m128 rightTop = pair(d.right, d.top);
  const __m128 rightBottom = pair(d.right, d.bottom);
  const __m128 leftBottom = pair(d.left, d.bottom);
  const __m128 u0 = pair(0, upperLeft.x);
  const __m128 u1 = pair(0, lowerRight.x);
  const __m128 color = _mm_castsi128_ps(_mm_cvtsi32_si128(static_cast<int>(colorBits)));
  const __m128 v0 = _mm_unpacklo_ps(_mm_set_ss(upperLeft.y), color);
  const __m128 v1 = _mm_unpacklo_ps(_mm_set_ss(lowerRight.y), color);
  float* f = &out->x;
  _mm_stream_ps(f + 0, _mm_movelh_ps(leftTop, u0));   // upper left
  _mm_stream_ps(f + 4, _mm_movelh_ps(v0, rightTop));  // upper right
  _mm_stream_ps(f + 8, _mm_movelh_ps(u1, v0));
  _mm_stream_ps(f + 12, _mm_movelh_ps(rightBottom, u1));  // lower right
  _mm_stream_ps(f + 16, _mm_movelh_ps(v1, leftTop));      // upper left
  _mm_stream_ps(f + 20, _mm_movelh_ps(u0, v0));
  _mm_stream_ps(f + 24, _mm_movelh_ps(rightBottom, u1));  // lower right
  _mm_stream_ps(f + 28, _mm_movelh_ps(v1, leftBottom));   // lower left
  _mm_stream_ps(f + 32, _mm_movelh_ps(u0, v1));
}

}  // namespace

void RenderBatcher::AddTexturedQuad(Surface* surface, const Rect& dst, const Rect& src, PackedColor color) {
  // Read first: values loaded before these calls would have to be kept across them.
  const float viewHeight = GetViewHeight();
  const bool pixelSnapping = IsPixelSnapping();
  if (surface == nullptr || dst.bottom < 0 || dst.top > viewHeight || (color & 0xFF) == 0 ||
      !surface->IsLoaded()) {
    return;
  }
  Rect d = dst;
  if (pixelSnapping) {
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
  const size_t first = m_vertices.size();
  // Channels 1, 2, 3 and alpha, in that order in memory (every target of the SSE path is
  // little-endian).
  const uint32_t colorBits = color >> 8 | color << 24;
  WriteQuad(m_vertices.Append(6), d, surface->TexCoordOf(src.left, src.top),
            surface->TexCoordOf(src.right, src.bottom), colorBits);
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
    // The draws show the vertices as they are now, whatever is added or cleared meanwhile.
    // Nothing is copied while they lie in the frame's storage; when the storage is used up the
    // layer logs it and the batches draw nothing. The fence makes the quads' cache-bypassing
    // stores visible to the GPU and to the copy.
    _mm_sfence();
    m_vertices.Upload(m_uploaded, PositionTexColorLayout());
  }
  if (mode == SUBMIT_DRAW_AND_CLEAR || mode == SUBMIT_DRAW_ONLY) {
    DrawBatches(state, model);
  }
  if (mode == SUBMIT_DRAW_AND_CLEAR || mode == SUBMIT_CLEAR_VERTICES) {
    m_vertices.clear();
  }
}

void RenderBatcher::DrawBatches(int64_t state, const Mat4& model) {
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
      if (m_uploaded.data != nullptr) {
        gpu::SetVertexBuffer(m_uploaded, start, count);
      }
      SubmitWithProgram(GetShaderProgram(ShaderProgram::VertexColoredTexture));
    }
    start += count;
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
