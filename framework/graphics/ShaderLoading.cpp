/*
 * Turns a shader name into GPU handles. The running renderer picks a folder, each of the two stage
 * files is read from it and made into a shader, and the two shaders are linked into one program.
 */
#include "graphics/ShaderLoading.h"

#include "file/LoadedFile.h"
#include "graphics/gpu/ShaderFile.h"
#include "runtime/LogMessage.h"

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
  // The third argument hands both shaders to the program, so only a failed link leaves them to be
  // destroyed below.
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
  // Checked before building the path, since appending to a null folder pointer would be undefined.
  if (folder == nullptr) {
    return gpu::ShaderHandle();
  }
  const std::string path = folder + file + ".bin";
  const LoadedFile loaded(path, true, gpu::ShaderFileMostBytes);
  if (loaded.GetData() == nullptr) {
    LogMessage("Invalid shader file %s\n", path.c_str());
    return gpu::ShaderHandle();
  }
  return gpu::CreateShader(gpu::Memory::Copy(loaded.GetData(), static_cast<uint32_t>(loaded.GetSize())));
}
