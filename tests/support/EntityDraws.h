#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/ConnectionTracker.h"
#include "core/Rect.h"
#include "graphics/gpu/RecordingBackend.h"

class Entity;
class TestApp;

// The draws of one frame told apart by the entity that made them. Watching an entity connects,
// behind its render handlers, a marker noting how many draws had been recorded when its
// "OnRender" ended; the draws between one marker and the next are the latter entity's. Watch a
// tree once its components are added: handlers connected later run after the marker.
class EntityDraws {
public:
  // Watches the entity and every descendant it has now, instead of what was watched before.
  void Watch(Entity* root);
  // Runs one frame of the application (TestApp::Step) on an empty recording.
  void Step(TestApp& app, double milliseconds = 16);

  // The entity's draws in the last frame (none when it was not drawn or not watched).
  std::vector<gpu::RecordedDraw> Of(const Entity* entity) const;
  // Every draw of the last frame, in order.
  const std::vector<gpu::RecordedDraw>& All() const { return m_draws; }

private:
  void WatchSubtree(Entity* entity);

  ConnectionTracker m_connections;
  // (entity, draws recorded when its "OnRender" ended), in the order of the frame.
  std::vector<std::pair<const Entity*, size_t>> m_marks;
  std::vector<gpu::RecordedDraw> m_draws;
};

// The rectangle spanned by a quad's first and last corner (a strip of four, or a batched quad's
// first six vertices), as left, top, right, bottom.
Rect QuadRect(const gpu::RecordedDraw& draw, uint32_t firstVertex = 0);
// The "u_color" uniform of an untextured draw as a PackedColor (0 when it has none).
uint32_t DrawColor(const gpu::RecordedDraw& draw);
