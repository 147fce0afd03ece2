#pragma once

#include <string>

#include "core/Color.h"

class RenderBatcher;

// A font that draws lines of text as textured quads. The application keeps four of them
// (BaseApp::GetFont); the bitmap font of the font layer is the framework's own.
class TextFont {
public:
  virtual ~TextFont() = default;

  // Whether the font's glyph texture exists, so that it can draw.
  virtual bool IsLoaded() const = 0;
  // Draws the UTF-8 text with its upper-left corner at (x, y), into the batcher when one is
  // given, else into the global batcher, which is then flushed.
  virtual void DrawText(float x, float y, const std::string& text, float scale, PackedColor color,
                        RenderBatcher* batcher) = 0;
};
