// Fuzzes the reader of the GPU layer's shader files.
#include <cstddef>
#include <cstdint>

#include "graphics/gpu/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gpu::ShaderFile file;
  std::string fault;
  if (gpu::ParseShaderFile(data, size, file, fault) && gpu::WriteShaderFile(file).size() != size) {
    __builtin_trap();  // a file that reads must write back to the same length
  }
  return 0;
}
