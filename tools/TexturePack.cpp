// Turns a PNG picture into the framework's texture file (graphics/Mvtxtr.h).
//   corvel_texture_pack [--mips] [--mvpack] <input.png> <output.mvtex>
// A picture with an alpha channel keeps it (RGBA), any other becomes RGB. --mips adds every
// mip level down to 1 x 1; --mvpack wraps the file in an MVPACK container.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "TextureWriter.h"
#include "ToolOutput.h"
#include "graphics/Mvtxtr.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: corvel_texture_pack [--mips] [--mvpack] <input.png> <output.mvtex>\n");
  return 2;
}

bool LoadPng(const char* path, TextureImage& image) {
  int width = 0;
  int height = 0;
  int fileChannels = 0;
  if (stbi_info(path, &width, &height, &fileChannels) == 0) {
    return false;
  }
  image.channels = fileChannels == 2 || fileChannels == 4 ? 4 : 3;
  stbi_uc* pixels = stbi_load(path, &width, &height, &fileChannels, image.channels);
  if (pixels == nullptr) {
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * image.channels);
  stbi_image_free(pixels);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool withMips = false;
  bool packed = false;
  std::vector<const char*> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mips") == 0) {
      withMips = true;
    } else if (std::strcmp(argv[i], "--mvpack") == 0) {
      packed = true;
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.size() != 2) {
    return Usage();
  }
  TextureImage image;
  if (!LoadPng(paths[0], image)) {
    std::fprintf(stderr, "corvel_texture_pack: cannot read the PNG %s (%s)\n", paths[0],
                 stbi_failure_reason());
    return 1;
  }
  if (image.width > kMvtxtrMaxSide || image.height > kMvtxtrMaxSide) {
    std::fprintf(stderr, "corvel_texture_pack: %s is larger than %d pixels\n", paths[0], kMvtxtrMaxSide);
    return 1;
  }
  std::vector<uint8_t> bytes = WriteMvtxtr(image, withMips);
  if (packed) {
    bytes = WriteMvpack(bytes);
  }
  return WriteToolOutput("corvel_texture_pack", paths[1], bytes) ? 0 : 1;
}
