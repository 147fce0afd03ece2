#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Signal.h"
#include "core/Vec2.h"
#include "font/MvfontFile.h"
#include "graphics/RectI.h"
#include "graphics/Surface.h"

class RenderBatcher;

// The colours of the markup, used as a stack whose top is the front. A caller that passes its
// own stack from one draw to the next carries the colour codes over (wrapped lines).
using MVFontColorStack = std::deque<MVFontColorEntry>;

// A bitmap font loaded from an MVFONT file (font/MvfontFile.h): glyph rectangles in one glyph
// texture, kerning pairs and the colour codes of the markup. It draws text as quads through a
// RenderBatcher, measures it and word-wraps it.
//
// Markup: "`" and a code character push that code's colour (the first entry with that
// character); "``" pops the top colour unless it is the only one; a "`" that ends the text is
// dropped; a "`" before any other character is ordinary text.
//
// Kerning needs a gate: the pair before a glyph kerns only when the glyph before the previous
// one was drawn and no newline, space without a glyph or skipped unit came since. So the first
// two glyphs of a text, or after a space, never kern.
//
// A code outside the font's range [first, end) has no glyph: it is drawn and measured as
// nothing and closes the gate. A font whose glyph texture is lost after a video change gets it
// back from its file on the load signal or at its next draw.
class MVFont {
public:
  MVFont();
  MVFont(const MVFont&) = delete;
  MVFont& operator=(const MVFont&) = delete;
  virtual ~MVFont();

  // Reads the font file whole (under the executable's folder when addBasePath); the tables are
  // rebuilt. False, logged, when the file is missing or malformed or its glyph texture does not
  // load; the font is then empty.
  bool LoadFromFile(const std::string& name, bool addBasePath = true);
  // Reloads the glyph texture from the file the font was loaded from (with the same base-path
  // choice) when the texture was lost.
  void ReloadTextureIfLost();
  // Whether the glyph texture exists.
  bool IsLoaded() const { return m_glyphTexture.HasTexture(); }

  // ---- Drawing ----
  // Positions are the upper-left corner of the first line; each newline starts a line one line
  // height lower. stack: the caller's colour stack, or null for a fresh one. batcher: where the
  // quads go; null puts them in the global batcher (DrawText then flushes it).

  // UTF-8 text. Units below 256 take the markup's colour, others white (glyphs with colours of
  // their own); both with the draw colour's alpha. A white draw colour starts with the font's
  // first colour code.
  void DrawText(float x, float y, const std::string& text, float scale = 1, PackedColor color = 0xFFFFFFFF,
                MVFontColorStack* stack = nullptr, RenderBatcher* batcher = nullptr);
  // Each byte one glyph, every glyph in the draw colour (the markup is consumed, not shown).
  // Without a batcher the quads wait in the global batcher for its next flush.
  void DrawByteText(float x, float y, const std::string& text, float scale = 1,
                    PackedColor color = 0xFFFFFFFF, MVFontColorStack* stack = nullptr,
                    RenderBatcher* batcher = nullptr);
  // UTF-8 decoded as DrawText decodes it, every glyph in the draw colour as DrawByteText draws
  // it (a shadow under markup text). Without a batcher the quads wait in the global batcher.
  void DrawTextInColor(float x, float y, const std::string& text, float scale, PackedColor color,
                       MVFontColorStack* stack = nullptr, RenderBatcher* batcher = nullptr);
  // As DrawText and DrawByteText with (x, y) the alignment's anchor of the measured text.
  void DrawTextAligned(float x, float y, const std::string& text, uint32_t alignment, float scale,
                       PackedColor color, MVFontColorStack* stack, RenderBatcher* batcher);
  void DrawByteTextAligned(float x, float y, const std::string& text, uint32_t alignment, float scale,
                           PackedColor color, MVFontColorStack* stack, RenderBatcher* batcher);

  // ---- Measuring ----

  // (0, 0, widest line, height) of the 16-bit text: the height reaches the bottom of the lowest
  // glyph; x offsets do not count. All zero, logged, while the font has no glyph texture.
  Rect ComputeTextBounds(const char16_t* text, size_t count, float scale) const;
  Rect MeasureTextBounds(const std::string& text, float scale) const;
  Vec2 MeasureTextSize(const std::string& text, float scale) const;
  float GetLineHeight(float scale) const { return static_cast<float>(m_lineHeight) * scale; }
  // The kerning of the pair in pixels; 0 when the font has none.
  float GetKerning(uint32_t first, uint32_t second) const;
  // How many bytes of the 8-bit text stay below the width: the index of the first byte that
  // makes the running width reach it, or the text's length. Spaces and skipped bytes keep the
  // kerning gate open here.
  size_t CountCharsWithinWidth(float width, const std::string& text, float scale) const;

  // ---- Markup ----

  // Starts an empty stack as DrawText does and applies every code of the 8-bit text to it.
  void ApplyColorMarkup(const std::string& text, PackedColor color, MVFontColorStack& stack) const;
  // Whether a "`" at position (before end) is markup, applied to the stack: true for a code, a
  // "``" and a "`" at the end; false for anything else, a "`" before a character that is no
  // code included. The caller skips the character after a markup "`" too.
  bool ParseColorMarkup(const char* position, const char* end, MVFontColorStack& stack) const;
  bool ParseColorMarkupWide(const char16_t* position, const char16_t* end, MVFontColorStack& stack) const;

  // ---- Wrapping ----

  // Takes the next line of at most maxWidth from the 16-bit text at cursor (before end) and
  // moves the cursor past it: up to a newline (dropped), else cut at the last space (dropped)
  // or before the unit that does not fit. A line always takes at least one unit, however
  // narrow the width. A "`" is measured together with the unit after it. size.x grows to the
  // line's width.
  std::string TakeLineFittingWidth(float maxWidth, const char16_t*& cursor, const char16_t* end, float scale,
                                   Vec2& size) const;
  // Wraps the UTF-8 text to the width, appending the lines (when given); size := (widest line,
  // line height x line count). A width of exactly 0 is reported as an error and gives no lines.
  void MeasureTextAndAddByLinesIntoDeque(float width, const std::string& text, std::deque<std::string>* lines,
                                         float scale, Vec2& size) const;
  // Draws the text wrapped to the rectangle's width from its top, lines centred when asked, the
  // whole centred vertically when asked, over a box of backgroundColor (0: none). The lines go
  // into the global batcher, sharing one colour stack; rect.top is left below the text. With
  // measureOnly nothing is drawn. Returns the wrapped size.
  Vec2 DrawWrappedInRect(RectI& rect, const std::string& text, bool centreLines, bool centreVertically,
                         PackedColor color, float scale, bool measureOnly, PackedColor backgroundColor);

  // ---- Settings and facts ----

  // Added to every glyph's y offset; set by the font's owner.
  void SetExtraYOffset(float offset) { m_extraYOffset = offset; }
  float GetExtraYOffset() const { return m_extraYOffset; }
  const std::string& GetFileName() const { return m_fileName; }

private:
  // The glyph of the code, or null when the font has none for it.
  const MVFontGlyph* FindGlyph(uint32_t code) const {
    const int64_t index = static_cast<int64_t>(code) - m_firstCode;
    return index >= 0 && index < static_cast<int64_t>(m_glyphs.size()) ? &m_glyphs[static_cast<size_t>(index)]
                                                                       : nullptr;
  }
  // The first entry of the code character, or null.
  const MVFontColorEntry* FindColorCode(uint32_t code) const;
  // Pushes the base colour onto an empty stack: the first code when the colour is white (its
  // alpha ignored unless exactWhite), else the colour itself.
  void StartColorStack(MVFontColorStack& stack, PackedColor color, bool exactWhite) const;
  // ParseColorMarkup for either width of unit.
  template <typename Unit>
  bool ParseMarkupAt(const Unit* position, const Unit* end, MVFontColorStack& stack) const;
  // Walks the units as every draw and measure does: markup applied to the stack, newlines,
  // spaces without a glyph, units without a glyph, kerning behind the gate. Calls
  // onGlyph(glyph, unit, pen x) for each glyph, with the pen x relative to the line's start,
  // kerning included, and onNewline(pen x) at each newline. Returns the last line's pen x.
  template <typename Unit, typename GlyphVisitor, typename NewlineVisitor>
  float WalkUnits(const Unit* text, size_t count, float scale, MVFontColorStack& stack,
                  GlyphVisitor&& onGlyph, NewlineVisitor&& onNewline) const;
  // The draw of both kinds of text: the lost texture reloaded, the stack started, the quads added
  // to the batcher; markupColors picks the markup's colours, else every glyph takes the colour.
  template <typename Unit>
  void DrawUnits(float x, float y, const Unit* text, size_t count, float scale, PackedColor color,
                 MVFontColorStack* stack, RenderBatcher& batcher, bool markupColors);
  // How far an aligned draw moves the text: the alignment's anchor in its measured size.
  Vec2 AnchorOffset(const std::string& text, uint32_t alignment, float scale) const;
  // The width of one line of 16-bit text, without the check for a glyph texture.
  float MeasureLineWidth(const char16_t* text, size_t count, float scale) const;
  // Empties the tables and releases the glyph texture.
  void Clear();
  // Loads the glyph texture from the MVTXTR bytes; false, logged, when they do not load.
  bool LoadTexture(const std::string& name, const uint8_t* data, size_t size);

  int16_t m_lineHeight = 0;
  int16_t m_firstCode = 0;
  int16_t m_spaceAdvance = 0;
  std::vector<MVFontGlyph> m_glyphs;
  bool m_spaceHasGlyph = false;
  Surface m_glyphTexture;
  // Never empty once loaded.
  std::vector<MVFontColorEntry> m_colorCodes;
  float m_extraYOffset = 0;
  // Sorted by key first * 256 + second.
  std::vector<std::pair<uint32_t, int8_t>> m_kerning;
  std::string m_fileName;
  bool m_addBasePath = true;
  ScopedConnection m_reloadConnection;
};
