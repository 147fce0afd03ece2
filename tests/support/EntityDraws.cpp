/*
 * Attributes recorded GPU draws to entities by noting the draw count when each watched entity's
 * OnRender ends, then slicing the frame's draw list between those counts; it also reads a quad's
 * bounds and a draw's colour.
 */
#include "support/EntityDraws.h"

#include <algorithm>
#include <cmath>

#include "core/Rect.h"
#include "entity/Entity.h"
#include "support/TestApp.h"

void EntityDraws::Watch(Entity* root) {
  m_connections.DisconnectAll();
  WatchSubtree(root);
}

void EntityDraws::WatchSubtree(Entity* entity) {
  m_connections.Connect(*entity->GetFunction("OnRender"), [this, entity](VariantList*) {
    m_marks.emplace_back(entity, gpu::GetRecording()->Draws().size());
  });
  for (Entity* child : entity->GetChildren()) {
    WatchSubtree(child);
  }
}

void EntityDraws::Step(TestApp& app, double milliseconds) {
  gpu::Frame();
  // Marks are cleared before the step so that they index only this frame's draws.
  m_marks.clear();
  app.Step(milliseconds);
  m_draws = gpu::GetRecording()->Draws();
}

std::vector<gpu::RecordedDraw> EntityDraws::Of(const Entity* entity) const {
  std::vector<gpu::RecordedDraw> draws;
  size_t begin = 0;
  for (const auto& [marked, end] : m_marks) {
    if (marked == entity) {
      draws.insert(draws.end(), m_draws.begin() + static_cast<std::ptrdiff_t>(begin),
                   m_draws.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Each mark's range starts at the previous mark's end: marks (A, 2) and (B, 5) give A draws 0
    // to 1 and B draws 2 to 4.
    begin = end;
  }
  return draws;
}

Rect QuadRect(const gpu::RecordedDraw& draw, uint32_t firstVertex) {
  float left = INFINITY;
  float top = INFINITY;
  float right = -INFINITY;
  float bottom = -INFINITY;
  // An unindexed four-vertex draw is a strip; otherwise six vertices (two triangles) bound the
  // quad, clipped at vertexCount. With no vertices the rectangle stays infinite.
  const uint32_t corners = draw.indices.empty() && draw.vertexCount == 4 ? 4 : 6;
  for (uint32_t i = firstVertex; i < firstVertex + corners && i < draw.vertexCount; ++i) {
    const Vec3 corner = draw.Position(i);
    left = std::min(left, corner.x);
    top = std::min(top, corner.y);
    right = std::max(right, corner.x);
    bottom = std::max(bottom, corner.y);
  }
  return Rect(left, top, right, bottom);
}

uint32_t DrawColor(const gpu::RecordedDraw& draw) {
  const gpu::RecordedUniform* color = draw.FindUniform("u_color");
  if (color == nullptr) {
    return 0;
  }
  const auto byte = [&](int channel) {
    return static_cast<uint32_t>(std::lround(color->value[channel] * 255));
  };
  // u_color is (channel 1, channel 2, channel 3, alpha); channel 3 is the top byte.
  return byte(2) << 24 | byte(1) << 16 | byte(0) << 8 | byte(3);
}
