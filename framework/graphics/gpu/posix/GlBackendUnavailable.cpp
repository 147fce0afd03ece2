// Host builds have no GPU backend: every renderer type records.
#include "graphics/gpu/Backend.h"

namespace gpu::detail {

std::unique_ptr<Backend> CreateGlBackend() { return nullptr; }

}  // namespace gpu::detail
