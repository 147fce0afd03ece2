#pragma once

#include <string>

#include "graphics/gpu/Gpu.h"

// The folder of the compiled shader files for a renderer type: "shaders/windows/dx9/",
// "dx11/", "pssl/", "essl/" or "glsl/" for Direct3D 9, Direct3D 11, GNM, OpenGL ES and OpenGL;
// null for every other type.
const char* ShaderFolderForRenderer(gpu::RendererType type);

// A program of name + ".vs" and name + ".fs" that owns both shaders. When either shader does not
// load the program is invalid (it draws nothing) and the other shader is destroyed.
gpu::ProgramHandle LoadShaderProgram(const std::string& name);

// The shader in folder + file + ".bin" for the running renderer, read whole through the file
// sources under the executable's folder. Invalid, logging "Invalid shader file <path>", when
// the file cannot be read; invalid without a log line when the renderer has no shader folder.
gpu::ShaderHandle LoadShaderBinary(const std::string& file);
