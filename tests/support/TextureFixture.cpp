#include "support/TextureFixture.h"

TextureImage SolidImage(int32_t width, int32_t height, uint32_t rgba, int32_t channels) {
  TextureImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  for (int32_t i = 0; i < width * height; ++i) {
    for (int32_t channel = 0; channel < channels; ++channel) {
      image.pixels.push_back(static_cast<uint8_t>(rgba >> (24 - 8 * channel)));
    }
  }
  return image;
}
