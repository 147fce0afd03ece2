// Bakes a TrueType font at one pixel size into the framework's bitmap font file
// (font/MvfontFile.h): the glyphs of a range of codes rendered with antialiasing into one glyph
// texture (white, the coverage in alpha), their kerning pairs, and the colour codes of the markup.
//   corvel_font_bake [--size PIXELS] [--codes FIRST-LAST] [--color CODE=RRGGBB]...
//                    <input.ttf> <output.mvfont>
// By default 16 pixels and the codes 33 to 255; the space is then drawn by the file's space
// advance. A code the face lacks gets an empty glyph. The colour codes are written in the order
// given; the first is the one a white draw starts with.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FontWriter.h"
#include "GlyphAtlas.h"
#include "TextureWriter.h"
#include "ToolOutput.h"
#include "graphics/Mvtxtr.h"

namespace {

constexpr char kTool[] = "corvel_font_bake";
constexpr int32_t kGlyphGap = 1;

struct Options {
  int32_t pixelSize = 16;
  int32_t firstCode = 33;
  int32_t lastCode = 255;
  std::vector<MVFontColorEntry> colors;
  std::vector<const char*> paths;
};

// A glyph's coverage bitmap, rows top-down.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
};

int Usage() {
  std::fprintf(stderr,
               "usage: %s [--size PIXELS] [--codes FIRST-LAST] [--color CODE=RRGGBB]... <input.ttf> "
               "<output.mvfont>\n",
               kTool);
  return 2;
}

int Fail(const char* message, const char* detail) {
  std::fprintf(stderr, "%s: %s %s\n", kTool, message, detail);
  return 1;
}

bool ParseInt(const char* text, int32_t min, int32_t max, int32_t& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < min || value > max) {
    return false;
  }
  out = static_cast<int32_t>(value);
  return true;
}

bool ParseCodes(const std::string& text, Options& options) {
  const size_t dash = text.find('-');
  return dash != std::string::npos && ParseInt(text.substr(0, dash).c_str(), 0, 32766, options.firstCode) &&
         ParseInt(text.substr(dash + 1).c_str(), options.firstCode, 32766, options.lastCode);
}

// "CODE=RRGGBB": the code character and the colour, alpha 0.
bool ParseColor(const char* text, Options& options) {
  if (std::strlen(text) != 8 || text[1] != '=') {
    return false;
  }
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(text + 2, &end, 16);
  if (*end != '\0') {
    return false;
  }
  options.colors.push_back({static_cast<PackedColor>(rgb << 8), static_cast<uint8_t>(text[0])});
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
      if (!ParseInt(argv[++i], 4, 512, options.pixelSize)) {
        return false;
      }
    } else if (std::strcmp(argv[i], "--codes") == 0 && hasValue) {
      if (!ParseCodes(argv[++i], options)) {
        return false;
      }
    } else if (std::strcmp(argv[i], "--color") == 0 && hasValue) {
      if (!ParseColor(argv[++i], options)) {
        return false;
      }
    } else {
      options.paths.push_back(argv[i]);
    }
  }
  return options.paths.size() == 2;
}

// 26.6 fixed point to whole pixels, rounded.
int32_t Pixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

int16_t ToI16(int32_t value) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Renders the glyph of the code; an empty glyph when the face has none or it cannot be rendered.
void RenderGlyph(FT_Face face, uint32_t code, int32_t ascender, MVFontGlyph& glyph, Bitmap& bitmap) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0 ||
      face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    return;
  }
  const FT_GlyphSlot slot = face->glyph;
  bitmap.width = static_cast<int32_t>(slot->bitmap.width);
  bitmap.height = static_cast<int32_t>(slot->bitmap.rows);
  for (int32_t row = 0; row < bitmap.height; ++row) {
    const uint8_t* source = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
    bitmap.coverage.insert(bitmap.coverage.end(), source, source + bitmap.width);
  }
  glyph.width = ToI16(bitmap.width);
  glyph.height = ToI16(bitmap.height);
  glyph.xOffset = ToI16(slot->bitmap_left);
  glyph.yOffset = ToI16(ascender - slot->bitmap_top);
  glyph.advance = ToI16(Pixels(slot->advance.x));
}

// The pairs among the codes that the face kerns, in whole pixels.
std::vector<MVFontKerningPair> KerningPairs(FT_Face face, const Options& options) {
  std::vector<MVFontKerningPair> pairs;
  if (!FT_HAS_KERNING(face)) {
    return pairs;
  }
  std::vector<std::pair<uint16_t, FT_UInt>> present;
  for (int32_t code = options.firstCode; code <= options.lastCode; ++code) {
    if (const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code))) {
      present.emplace_back(static_cast<uint16_t>(code), index);
    }
  }
  for (const auto& [first, left] : present) {
    for (const auto& [second, right] : present) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) {
        continue;
      }
      const int32_t amount = Pixels(delta.x);
      if (amount != 0) {
        pairs.push_back({first, second, static_cast<int8_t>(std::clamp(amount, -128, 127))});
      }
    }
  }
  return pairs;
}

// White pixels whose alpha is the coverage, each bitmap at its place in the atlas.
TextureImage AtlasImage(const GlyphAtlas& atlas, const std::vector<Bitmap>& bitmaps) {
  TextureImage image;
  image.width = std::max(atlas.width, 1);
  image.height = std::max(atlas.height, 1);
  image.channels = 4;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const Bitmap& bitmap = bitmaps[i];
    for (int32_t row = 0; row < bitmap.height; ++row) {
      for (int32_t column = 0; column < bitmap.width; ++column) {
        const size_t pixel = static_cast<size_t>(atlas.positions[i].y + row) * image.width +
                             static_cast<size_t>(atlas.positions[i].x + column);
        uint8_t* rgba = &image.pixels[pixel * 4];
        const uint8_t coverage = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column];
        rgba[0] = rgba[1] = rgba[2] = 255;
        rgba[3] = coverage;
      }
    }
  }
  return image;
}

int Bake(FT_Face face, const Options& options) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
    return Fail("cannot set the pixel size of", options.paths[0]);
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  const int32_t ascender = Pixels(metrics.ascender);

  FontFileContents font;
  font.lineHeight = ToI16(Pixels(metrics.height));
  font.firstCode = ToI16(options.firstCode);
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) {
    font.spaceAdvance = ToI16(Pixels(face->glyph->advance.x));
  }
  std::vector<Bitmap> bitmaps(static_cast<size_t>(options.lastCode - options.firstCode + 1));
  font.glyphs.resize(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    RenderGlyph(face, static_cast<uint32_t>(options.firstCode) + static_cast<uint32_t>(i), ascender,
                font.glyphs[i], bitmaps[i]);
  }

  std::vector<Vec2i> sizes;
  for (const Bitmap& bitmap : bitmaps) {
    sizes.emplace_back(bitmap.width, bitmap.height);
  }
  const GlyphAtlas atlas = PackGlyphAtlas(sizes, kGlyphGap, kMvtxtrMaxSide);
  if (atlas.positions.empty()) {
    return Fail("the glyphs do not fit into one texture:", options.paths[0]);
  }
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    font.glyphs[i].sourceX = ToI16(atlas.positions[i].x);
    font.glyphs[i].sourceY = ToI16(atlas.positions[i].y);
  }
  font.kerning = KerningPairs(face, options);
  font.colors = options.colors;
  font.texture = WriteMvtxtr(AtlasImage(atlas, bitmaps), false);
  return WriteToolOutput(kTool, options.paths[1], WriteMvfont(font)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    return Usage();
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    return Fail("cannot start FreeType for", options.paths[0]);
  }
  FT_Face face = nullptr;
  int result = 1;
  if (FT_New_Face(library, options.paths[0], 0, &face) != 0) {
    Fail("cannot read the TrueType font", options.paths[0]);
  } else {
    result = Bake(face, options);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return result;
}
