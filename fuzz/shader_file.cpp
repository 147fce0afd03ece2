// Fuzzes the reader of the GPU layer's shader files, and the limit their loader unpacks them with.
#include <cstddef>
#include <cstdint>

#include "graphics/gpu/ShaderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint64_t most = gpu::ShaderFileMostBytes(data, size);
  gpu::ShaderFile file;
  std::string fault;
  if (gpu::ParseShaderFile(data, size, file, fault)) {
    if (gpu::WriteShaderFile(file).size() != size) {
      __builtin_trap();  // a file that reads must write back to the same length
    }
    if (most != size) {
      __builtin_trap();  // and its header must tell that length
    }
  }
  return 0;
}
