// Packs one GLSL stage into the GPU layer's shader file (graphics/gpu/ShaderFile.h).
//   corvel_shader_pack <source.vs | source.fs> <output.bin>
// The extension names the stage. Lines of the form #include "file" are replaced by that file
// (relative to the including one, each file once); the uniforms are the source's
// "uniform <type> <name>;" declarations of the types vec4, mat4 and sampler2D.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ToolOutput.h"
#include "graphics/gpu/ShaderFile.h"

namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return true;
}

// Appends the file to out with its includes expanded; each file is taken once.
bool Expand(const fs::path& path, std::set<fs::path>& seen, std::string& out) {
  const fs::path canonical = fs::weakly_canonical(path);
  if (!seen.insert(canonical).second) {
    return true;
  }
  std::string text;
  if (!ReadText(path, text)) {
    std::fprintf(stderr, "corvel_shader_pack: cannot read %s\n", path.string().c_str());
    return false;
  }
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)"\s*$)re");
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_match(line, match, include)) {
      if (!Expand(path.parent_path() / match[1].str(), seen, out)) {
        return false;
      }
    } else {
      out += line;
      out += '\n';
    }
  }
  return true;
}

std::string WithoutComments(const std::string& source) {
  static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  return std::regex_replace(source, comments, " ");
}

bool CollectUniforms(const std::string& source, std::vector<gpu::ShaderUniform>& uniforms) {
  static const std::regex declaration(R"(\buniform\s+(\w+)\s+(\w+)\s*;)");
  const std::string code = WithoutComments(source);
  for (std::sregex_iterator it(code.begin(), code.end(), declaration), end; it != end; ++it) {
    const std::string type = (*it)[1].str();
    gpu::ShaderUniform uniform;
    uniform.name = (*it)[2].str();
    if (type == "vec4") {
      uniform.type = gpu::UniformType::Vec4;
    } else if (type == "mat4") {
      uniform.type = gpu::UniformType::Mat4;
    } else if (type == "sampler2D") {
      uniform.type = gpu::UniformType::Sampler;
    } else {
      std::fprintf(stderr, "corvel_shader_pack: uniform %s has the unsupported type %s\n",
                   uniform.name.c_str(), type.c_str());
      return false;
    }
    uniforms.push_back(uniform);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvel_shader_pack <source.vs|source.fs> <output.bin>\n");
    return 2;
  }
  const fs::path source(argv[1]);
  gpu::ShaderFile file;
  if (source.extension() == ".vs") {
    file.stage = gpu::ShaderStage::Vertex;
  } else if (source.extension() == ".fs") {
    file.stage = gpu::ShaderStage::Fragment;
  } else {
    std::fprintf(stderr, "corvel_shader_pack: %s is neither .vs nor .fs\n", argv[1]);
    return 2;
  }
  std::set<fs::path> seen;
  if (!Expand(source, seen, file.source) || !CollectUniforms(file.source, file.uniforms)) {
    return 1;
  }
  return WriteToolOutput("corvel_shader_pack", argv[2], gpu::WriteShaderFile(file)) ? 0 : 1;
}
