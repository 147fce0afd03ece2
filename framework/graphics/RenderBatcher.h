#pragma once

#include <cstdint>

// Collects textured quads and draws the consecutive ones of the same texture with one draw.
// BaseApp::RenderFrame flushes the global batcher at the end of every frame.
class RenderBatcher {
public:
  // What SubmitBatches does.
  enum SubmitMode : int32_t {
    SUBMIT_DRAW_AND_CLEAR = 0,  // upload, draw and clear
    SUBMIT_UPLOAD_ONLY = 1,
    SUBMIT_DRAW_ONLY = 2,
    SUBMIT_CLEAR_VERTICES = 3,
  };
  // The state argument that leaves each batch its own render state.
  static constexpr int64_t kBatchState = -1;

  virtual ~RenderBatcher() = default;

  virtual void SubmitBatches(int32_t mode, int64_t state) = 0;
};

// The global batcher, or null while the drawing layer has installed none.
RenderBatcher* GetGlobalBatcher();
void SetGlobalBatcher(RenderBatcher* batcher);
