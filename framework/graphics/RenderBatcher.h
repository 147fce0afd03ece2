#pragma once

#include <cstdint>
#include <deque>

#include "core/Color.h"
#include "core/Mat4.h"
#include "core/Rect.h"
#include "graphics/gpu/Gpu.h"
#include "graphics/gpu/VertexStream.h"

class Surface;

// Collects textured, vertex-coloured quads and draws each run of consecutive quads of one
// surface with one draw call. Quads wholly above or below the view, of alpha 0 or of a surface
// that is not loaded are dropped before any vertex is written.
//
// Two process-wide batchers exist: the global one, which every immediate textured draw flushes
// first and BaseApp::RenderFrame flushes at the end of every frame, and the world batcher, which
// the game's world renderer fills in weld mode. Each keeps its own uploaded vertices.
//
// The vertices are written straight into the GPU layer's transient storage (a vertex stream),
// so the upload of a submit copies nothing.
class RenderBatcher {
public:
  // What SubmitBatches does.
  enum SubmitMode : int32_t {
    SUBMIT_DRAW_AND_CLEAR = 0,  // upload, draw and clear
    SUBMIT_UPLOAD_ONLY = 1,     // upload the vertices for a later SUBMIT_DRAW_ONLY (same frame)
    SUBMIT_DRAW_ONLY = 2,       // draw the batches from the last upload
    SUBMIT_CLEAR_VERTICES = 3,  // drop the vertices; the batches stay
  };
  // The state argument that gives each batch its surface's blend state.
  static constexpr int64_t kBatchState = -1;

  // One corner of a quad: the PositionTexColorLayout of the render device.
  struct Vertex {
    float x, y, z;
    float u, v;
    uint8_t color[4];  // channels 1, 2, 3 and alpha of the PackedColor
  };
  using VertexList = gpu::VertexStream<Vertex>;
  // A run of quads of one surface: vertexCount is a multiple of 6.
  struct Batch {
    Surface* surface;
    int32_t vertexCount;
  };

  RenderBatcher() = default;
  RenderBatcher(RenderBatcher&&) = default;
  RenderBatcher& operator=(RenderBatcher&&) = default;
  // Frees the batches and vertices; nothing is drawn.
  virtual ~RenderBatcher() = default;

  // Appends the quad dst (screen pixels) showing the src part of the surface's picture, six
  // vertices in the order upper left, upper right, lower right, upper left, lower right, lower
  // left. With pixel snapping the dst edges are rounded up; a premultiplied surface gets its
  // colour premultiplied. In weld mode a new upper-left, upper-right and lower-left corner takes
  // the position of the last earlier vertex closer than 16 x GetWorldWeldScale().
  void AddTexturedQuad(Surface* surface, const Rect& dst, const Rect& src, PackedColor color);
  // mode: a SubmitMode. state: the render state of every batch's draw (write masks and
  // triangle list are added), or kBatchState. model: the model transform of every batch's draw
  // (a turned text).
  void SubmitBatches(int32_t mode, int64_t state, const Mat4& model = Mat4::Identity());

  // Weld mode serves geometry of one texture: while it is on a quad of another surface starts
  // no batch of its own (its vertices are drawn only where the first batch's count reaches).
  void SetWeldMode(bool on) { m_weldMode = on; }
  bool IsWeldMode() const { return m_weldMode; }

  const VertexList& GetVertices() const { return m_vertices; }
  const std::deque<Batch>& GetBatches() const { return m_batches; }

private:
  // Draws and removes every batch, with the vertices of the last upload.
  void DrawBatches(int64_t state, const Mat4& model);
  // Moves the new quad's welded corners onto the last earlier vertex within the distance.
  void WeldCorners(size_t firstNew);

  VertexList m_vertices;
  std::deque<Batch> m_batches;
  bool m_weldMode = false;
  gpu::TransientVertexBuffer m_uploaded;
};

// The scale of the world view that the game currently shows; weld mode snaps corners that lie
// closer than 16 times this value. The game defines it (as the test programs do).
float GetWorldWeldScale();

// The global batcher and the world batcher; both live until the process ends.
RenderBatcher& GetGlobalBatcher();
RenderBatcher& GetWorldBatcher();
// Draws and clears what the global batcher holds, so that what is drawn next lands on top of it.
void FlushGlobalBatcher();
// Empties both and turns weld mode off (the test harness calls it).
void ResetGlobalBatchers();
