#include "graphics/ShaderLoading.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/LogMessage.h"

namespace {

// The whole file, read relative to the working directory (the program's folder), or false.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return !stream.bad();
}

}  // namespace

const char* ShaderFolderForRenderer(gpu::RendererType type) {
  switch (type) {
    case gpu::RendererType::Direct3D9: return "shaders/windows/dx9/";
    case gpu::RendererType::Direct3D11: return "shaders/windows/dx11/";
    case gpu::RendererType::Gnm: return "shaders/windows/pssl/";
    case gpu::RendererType::OpenGLES: return "shaders/windows/essl/";
    case gpu::RendererType::OpenGL: return "shaders/windows/glsl/";
    default: return nullptr;
  }
}

gpu::ProgramHandle LoadShaderProgram(const std::string& name) {
  const gpu::ShaderHandle vertex = LoadShaderBinary(name + ".vs");
  const gpu::ShaderHandle fragment = LoadShaderBinary(name + ".fs");
  const gpu::ProgramHandle program = gpu::CreateProgram(vertex, fragment, true);
  if (!program.IsValid()) {
    for (const gpu::ShaderHandle shader : {vertex, fragment}) {
      if (shader.IsValid()) {
        gpu::DestroyShader(shader);
      }
    }
  }
  return program;
}

gpu::ShaderHandle LoadShaderBinary(const std::string& file) {
  const char* folder = ShaderFolderForRenderer(gpu::GetRendererType());
  if (folder == nullptr) {
    return gpu::ShaderHandle();
  }
  const std::string path = folder + file + ".bin";
  std::vector<char> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.empty()) {
    LogMessage("Invalid shader file %s\n", path.c_str());
    return gpu::ShaderHandle();
  }
  return gpu::CreateShader(gpu::Memory::Copy(bytes.data(), static_cast<uint32_t>(bytes.size())));
}
