// Fuzzes the MVTXTR reader, the limit its header sets, and both of its users: a soft surface
// and a surface that makes its texture on the recording GPU backend.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/Mvtxtr.h"
#include "graphics/SoftSurface.h"
#include "graphics/Surface.h"
#include "graphics/gpu/Gpu.h"

namespace {

bool StartRecordingGpu() {
  gpu::UseRecordingBackend(true);
  gpu::InitRecord init;
  init.type = gpu::RendererType::None;
  return gpu::Init(init);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool gpuStarted = StartRecordingGpu();
  MvtxtrFile file;
  if (ReadMvtxtr(data, size, file)) {
    // A packed copy of a file the reader accepts is never refused by the limit its header sets
    // (JPEG streams aside, which are held to raw pixels' bytes).
    const MvtxtrLevel& last = file.levels.back();
    const bool jpeg = std::any_of(file.levels.begin(), file.levels.end(),
                                  [&file](const MvtxtrLevel& level) { return file.IsJpegLevel(level); });
    if (!jpeg && MvtxtrMostFileBytes(data, size) < static_cast<uint64_t>(last.data + last.size - data)) {
      __builtin_trap();
    }
    for (const MvtxtrLevel& level : file.levels) {
      // Every level lies inside the input, and expanded pixels fill exactly the level.
      if (level.data < data || level.data + level.size > data + size) {
        __builtin_trap();
      }
      const size_t expanded = MvtxtrLevelPixels(file, level).size();
      if (expanded != 0 && expanded != size_t{static_cast<uint32_t>(level.width)} *
                                           static_cast<uint32_t>(level.height) *
                                           static_cast<uint32_t>(file.ChannelBytes())) {
        __builtin_trap();
      }
    }
  }
  SoftSurface soft;
  soft.LoadTextureFileData(data, size);
  if (gpuStarted) {
    Surface surface;
    surface.SetTextureKind(TEXTURE_CLAMPED_PREMULTIPLIED);
    surface.LoadTextureFileData(data, size);
    gpu::Frame();
  }
  return 0;
}
