#include "graphics/RenderBatcher.h"

namespace {

RenderBatcher* g_globalBatcher = nullptr;

}  // namespace

RenderBatcher* GetGlobalBatcher() { return g_globalBatcher; }

void SetGlobalBatcher(RenderBatcher* batcher) { g_globalBatcher = batcher; }
