/*
 * Loads a bitmap font (glyph tables and a texture, read by ReadMvfont from a file loaded through
 * LoadedFile) and draws, measures and word-wraps text with it. Every pass over text goes through
 * WalkUnits, which consumes backquote colour markup, newlines, glyphless spaces and kerning, and
 * hands each glyph and line end to visitors that either queue textured quads on a RenderBatcher or
 * grow a bounding box. A colour stack, optionally owned by the caller, carries markup colours from
 * one call to the next. A successful load subscribes to the drawing state's loadSurfaces signal so
 * that a lost texture is reloaded from the remembered file; Clear drops that subscription.
 */
#include "font/MVFont.h"

#include <algorithm>
#include <map>

#include "core/Alignment.h"
#include "core/ScalarMath.h"
#include "core/Utf8.h"
#include "file/LoadedFile.h"
#include "graphics/DrawingState.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderBatcher.h"
#include "runtime/ErrorReport.h"
#include "runtime/LogMessage.h"

namespace {

constexpr uint32_t kBackquote = '`';
constexpr uint32_t kNewline = '\n';
constexpr uint32_t kSpace = ' ';
// Units from here on keep their glyph's own colours.
constexpr uint32_t kFirstUncolouredUnit = 256;
// The alpha lives in the low byte, as kAlphaMask shows; this is white with that byte cleared.
constexpr PackedColor kWhiteWithoutAlpha = 0xFFFFFF00;
constexpr PackedColor kAlphaMask = 0xFF;
// Used as the only colour code when a font file lists none, so the stack's base entry can always
// come from the font.
constexpr MVFontColorEntry kDefaultColorCode = {kWhiteWithoutAlpha, '0'};

// Bytes are widened through uint8_t so values above 127 become 128 to 255, not negative numbers.
inline uint32_t UnitValue(char unit) { return static_cast<uint8_t>(unit); }
inline uint32_t UnitValue(char16_t unit) { return unit; }

// For units below 256 every pair gets its own key, e.g. ('A','V') gives 65*256+86 = 16726.
uint32_t KerningKey(uint32_t first, uint32_t second) { return first * 256 + second; }

}  // namespace

MVFont::MVFont() { m_glyphTexture.SetTextureKind(TEXTURE_CLAMPED_PREMULTIPLIED); }

MVFont::~MVFont() = default;

// ---- Loading ----

void MVFont::Clear() {
  // Disconnecting first keeps the reload callback from running for a font that is being cleared.
  m_reloadConnection.disconnect();
  m_glyphTexture.ReleaseTexture();
  m_lineHeight = 0;
  m_firstCode = 0;
  m_spaceAdvance = 0;
  m_spaceHasGlyph = false;
  m_glyphs.clear();
  m_colorCodes.clear();
  m_kerning.clear();
  m_fileName.clear();
}

bool MVFont::LoadTexture(const std::string& name, const uint8_t* data, size_t size) {
  if (m_glyphTexture.LoadImageFromMemory(data, size)) {
    return true;
  }
  LogMessage("Font %s: its glyph texture does not load", name.c_str());
  return false;
}

bool MVFont::LoadFromFile(const std::string& name, bool addBasePath) {
  Clear();
  // MvfontMostFileBytes acts as the unpack limit, so a packed font whose header announces more
  // than its first bytes justify is refused before it is fully inflated.
  LoadedFile file(name, addBasePath, MvfontMostFileBytes);
  if (file.GetData() == nullptr) {
    LogMessage("Unable to load font %s", name.c_str());
    return false;
  }
  const size_t size = static_cast<size_t>(file.GetSize());
  if (!IsMvfont(file.GetData(), size)) {
    ReportError("%s fileName doesn't appear to be a valid font file", name.c_str());
    return false;
  }
  MvfontFile tables;
  if (!ReadMvfont(name.c_str(), file.GetData(), size, tables) ||
      !LoadTexture(name, tables.texture, tables.textureSize)) {
    return false;
  }
  // These fields are set only after parsing and the texture load both succeeded; on failure the
  // font stays as Clear left it.
  m_fileName = name;
  m_addBasePath = addBasePath;
  m_lineHeight = tables.lineHeight;
  m_firstCode = tables.firstCode;
  m_spaceAdvance = tables.spaceAdvance;
  // A space inside the glyph range [firstCode, endCode) is drawn as a glyph; otherwise walks
  // advance by spaceAdvance. E.g. firstCode 33 leaves the space glyphless.
  m_spaceHasGlyph =
      tables.firstCode <= static_cast<int16_t>(kSpace) && static_cast<int16_t>(kSpace) < tables.endCode;
  m_glyphs = std::move(tables.glyphs);
  // A later record of the same pair wins.
  std::map<uint32_t, int8_t> kerning;
  for (const MVFontKerningPair& pair : tables.kerning) {
    kerning[KerningKey(pair.first, pair.second)] = pair.amount;
  }
  // The map hands over the pairs sorted by key, which the binary search in GetKerning needs.
  m_kerning.assign(kerning.begin(), kerning.end());
  m_colorCodes = std::move(tables.colors);
  if (m_colorCodes.empty()) {
    // With no colours in the file, white markup still has a front entry to start from.
    m_colorCodes.push_back(kDefaultColorCode);
  }
  // Each successful load connects anew; Clear has already disconnected the previous connection.
  m_reloadConnection = GetDrawingState().loadSurfaces.connect([this] { ReloadTextureIfLost(); });
  return true;
}

void MVFont::ReloadTextureIfLost() {
  // Nothing is done before a successful load or while the texture is still resident.
  if (m_fileName.empty() || m_glyphTexture.IsLoaded()) {
    return;
  }
  // The file is read again with the same base-path choice and unpack limit, and only the texture
  // is reloaded; the glyph tables are kept.
  LoadedFile file(m_fileName, m_addBasePath, MvfontMostFileBytes);
  MvfontFile tables;
  if (file.GetData() != nullptr &&
      ReadMvfont(m_fileName.c_str(), file.GetData(), static_cast<size_t>(file.GetSize()), tables)) {
    LoadTexture(m_fileName, tables.texture, tables.textureSize);
  }
}

// ---- Markup ----

const MVFontColorEntry* MVFont::FindColorCode(uint32_t code) const {
  // The first entry with the code wins, so a duplicate code later in the list is never used.
  for (const MVFontColorEntry& entry : m_colorCodes) {
    if (entry.code == code) {
      return &entry;
    }
  }
  return nullptr;
}

void MVFont::StartColorStack(MVFontColorStack& stack, PackedColor color, bool exactWhite) const {
  // With exactWhite the alpha byte must be 0 too; otherwise only RGB is compared. E.g. 0xFFFFFFFF
  // counts as white only when exactWhite is false.
  const bool white = exactWhite ? color == kWhiteWithoutAlpha : (color & ~kAlphaMask) == kWhiteWithoutAlpha;
  if (white && !m_colorCodes.empty()) {
    // White starts from the font's first colour code instead of literal white.
    stack.push_front(m_colorCodes.front());
  } else {
    // Other colours become a base entry with code '0' and, unless exactWhite, alpha cleared;
    // drawing puts the caller's alpha back.
    stack.push_front({exactWhite ? color : color & ~kAlphaMask, '0'});
  }
}

template <typename Unit>
bool MVFont::ParseMarkupAt(const Unit* position, const Unit* end, MVFontColorStack& stack) const {
  // True when the units at position were consumed as markup: a backquote ending the text, a
  // backquote pair, or a backquote and a known colour code.
  if (position >= end || UnitValue(*position) != kBackquote) {
    return false;
  }
  if (position + 1 == end) {
    return true;  // a backquote that ends the text is dropped
  }
  const uint32_t next = UnitValue(position[1]);
  if (next == kBackquote) {
    // A close pops one colour but never the base entry, so extra closes leave the base colour in
    // place.
    if (stack.size() > 1) {
      stack.pop_front();
    }
    return true;
  }
  const MVFontColorEntry* entry = FindColorCode(next);
  if (entry == nullptr) {
    // An unknown code is not markup; the backquote is then drawn or measured like any other unit.
    return false;
  }
  stack.push_front(*entry);
  return true;
}

bool MVFont::ParseColorMarkup(const char* position, const char* end, MVFontColorStack& stack) const {
  return ParseMarkupAt(position, end, stack);
}

bool MVFont::ParseColorMarkupWide(const char16_t* position, const char16_t* end,
                                  MVFontColorStack& stack) const {
  return ParseMarkupAt(position, end, stack);
}

void MVFont::ApplyColorMarkup(const std::string& text, PackedColor color, MVFontColorStack& stack) const {
  // The stack starts as DrawText would start it (white compared by RGB only), so replaying the
  // markup here leaves it where drawing the same text would.
  if (stack.empty()) {
    StartColorStack(stack, color, false);
  }
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end; ++p) {
    // The code character after a consumed backquote is skipped so it is not read again as markup.
    if (ParseColorMarkup(p, end, stack) && p + 1 < end) {
      ++p;
    }
  }
}

// ---- The walk ----

float MVFont::GetKerning(uint32_t first, uint32_t second) const {
  const uint32_t key = KerningKey(first, second);
  // Binary search over the sorted pairs; a pair the font does not list kerns by 0.
  const auto found =
      std::lower_bound(m_kerning.begin(), m_kerning.end(), key,
                       [](const std::pair<uint32_t, int8_t>& pair, uint32_t k) { return pair.first < k; });
  return found != m_kerning.end() && found->first == key ? found->second : 0.0f;
}

template <typename Unit, typename GlyphVisitor, typename NewlineVisitor>
float MVFont::WalkUnits(const Unit* text, size_t count, float scale, MVFontColorStack& stack,
                        GlyphVisitor&& onGlyph, NewlineVisitor&& onNewline) const {
  // The walk returns the pen's x after the last line, which is that line's width.
  float penX = 0;
  // The gate opens once a glyph follows a glyph; L: a glyph has been walked.
  bool gate = false;
  bool haveLast = false;
  const Unit* end = text + count;
  for (const Unit* p = text; p < end; ++p) {
    const uint32_t unit = UnitValue(*p);
    // Markup is tested before newlines and spaces, so a backquote with a known code changes colour
    // and neither unit is drawn or measured.
    if (unit == kBackquote && ParseMarkupAt(p, end, stack)) {
      if (p + 1 < end) {
        ++p;  // the code character
      }
      continue;
    }
    if (unit == kNewline) {
      // The visitor receives the finished line's width before the pen goes back to the left edge.
      onNewline(penX);
      penX = 0;
      gate = false;
      continue;
    }
    // A space without a glyph advances by spaceAdvance and closes the gate, so no kerning applies
    // across it.
    if (unit == kSpace && !m_spaceHasGlyph) {
      penX += static_cast<float>(m_spaceAdvance) * scale;
      gate = false;
      continue;
    }
    const MVFontGlyph* glyph = FindGlyph(unit);
    // Units the font has no glyph for take no room.
    if (glyph == nullptr) {
      gate = false;
      continue;
    }
    if (gate) {
      penX += GetKerning(UnitValue(p[-1]), unit) * scale;
    }
    onGlyph(*glyph, unit, penX);
    gate = haveLast;
    haveLast = true;
    // The pen moves by the glyph's advance, not its drawn width, scaled: advance 10 at scale 1.5
    // moves 15.
    penX += static_cast<float>(glyph->Advance()) * scale;
  }
  return penX;
}

// ---- Drawing ----

template <typename Unit>
void MVFont::DrawUnits(float x, float y, const Unit* text, size_t count, float scale, PackedColor color,
                       MVFontColorStack* stack, RenderBatcher& batcher, bool markupColors) {
  // A lost texture is reloaded before any quad refers to it.
  if (!m_glyphTexture.HasTexture()) {
    ReloadTextureIfLost();
  }
  // Without a caller's stack, colours start fresh for this call and are forgotten after it.
  MVFontColorStack fresh;
  MVFontColorStack& colors = stack != nullptr ? *stack : fresh;
  if (colors.empty()) {
    StartColorStack(colors, color, !markupColors);
  }
  const PackedColor alpha = color & kAlphaMask;
  // Each newline moves the next line down by one line height at this scale.
  const float lineStep = GetLineHeight(scale);
  float lineY = y;
  WalkUnits(
      text, count, scale, colors,
      [&](const MVFontGlyph& glyph, uint32_t unit, float penX) {
        const float left = x + penX + static_cast<float>(glyph.xOffset) * scale;
        // The extra y offset is scaled together with the glyph's own y offset.
        const float top = lineY + (static_cast<float>(glyph.yOffset) + m_extraYOffset) * scale;
        const Rect dst(left, top, left + static_cast<float>(glyph.width) * scale,
                       top + static_cast<float>(glyph.height) * scale);
        // The source rectangle is in texture pixels and is not scaled.
        const Rect src(glyph.sourceX, glyph.sourceY, glyph.sourceX + glyph.width,
                       glyph.sourceY + glyph.height);
        // With markupColors false the stack is still parsed, but each glyph keeps the given
        // colour.
        PackedColor glyphColor = color;
        if (markupColors) {
          // Units below 256 take the stack's top colour with the caller's alpha; e.g. top red
          // 0xFF000000 and colour 0x00FF0080 give 0xFF000080. Higher units are drawn white so the
          // texture's colours show.
          glyphColor = unit < kFirstUncolouredUnit ? (colors.front().color & ~kAlphaMask) | alpha
                                                   : kWhiteWithoutAlpha | alpha;
        }
        batcher.AddTexturedQuad(&m_glyphTexture, dst, src, glyphColor);
      },
      [&](float) { lineY += lineStep; });
}

void MVFont::DrawText(float x, float y, const std::string& text, float scale, PackedColor color,
                      MVFontColorStack* stack, RenderBatcher* batcher) {
  // UTF-8 is decoded so characters beyond one byte reach their glyphs.
  const std::u16string units = Utf8ToWide(text);
  RenderBatcher& target = batcher != nullptr ? *batcher : GetGlobalBatcher();
  DrawUnits(x, y, units.data(), units.size(), scale, color, stack, target, true);
  // With no batcher given, the global batcher is drawn and cleared at once; a caller's batcher is
  // left for the caller to submit.
  if (batcher == nullptr) {
    target.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  }
}

void MVFont::DrawByteText(float x, float y, const std::string& text, float scale, PackedColor color,
                          MVFontColorStack* stack, RenderBatcher* batcher) {
  // Each byte is one unit, so UTF-8 is not decoded, and the global batcher is not submitted here.
  DrawUnits(x, y, text.data(), text.size(), scale, color, stack,
            batcher != nullptr ? *batcher : GetGlobalBatcher(), false);
}

void MVFont::DrawTextInColor(float x, float y, const std::string& text, float scale, PackedColor color,
                             MVFontColorStack* stack, RenderBatcher* batcher) {
  // Decoded like DrawText, but every glyph is drawn in color and the global batcher is left
  // unsubmitted.
  const std::u16string units = Utf8ToWide(text);
  DrawUnits(x, y, units.data(), units.size(), scale, color, stack,
            batcher != nullptr ? *batcher : GetGlobalBatcher(), false);
}

Vec2 MVFont::AnchorOffset(const std::string& text, uint32_t alignment, float scale) const {
  // Upper-left skips measuring; other alignments measure the whole text, and the callers move the
  // origin back by the resulting offset.
  return alignment != ALIGNMENT_UPPER_LEFT ? AlignmentOffset(MeasureTextSize(text, scale), alignment)
                                           : Vec2();
}

void MVFont::DrawTextAligned(float x, float y, const std::string& text, uint32_t alignment, float scale,
                             PackedColor color, MVFontColorStack* stack, RenderBatcher* batcher) {
  const Vec2 anchor = AnchorOffset(text, alignment, scale);
  DrawText(x - anchor.x, y - anchor.y, text, scale, color, stack, batcher);
}

void MVFont::DrawByteTextAligned(float x, float y, const std::string& text, uint32_t alignment, float scale,
                                 PackedColor color, MVFontColorStack* stack, RenderBatcher* batcher) {
  const Vec2 anchor = AnchorOffset(text, alignment, scale);
  DrawByteText(x - anchor.x, y - anchor.y, text, scale, color, stack, batcher);
}

// ---- Measuring ----

Rect MVFont::ComputeTextBounds(const char16_t* text, size_t count, float scale) const {
  // Without a texture nothing is measured and an empty rectangle comes back.
  if (!m_glyphTexture.IsLoaded()) {
    LogMessage("Error: Font not loaded!");
    return Rect();
  }
  const float lineStep = GetLineHeight(scale);
  MVFontColorStack codes;
  float widest = 0;
  float height = 0;
  int32_t line = 0;
  const float lastLine = WalkUnits(
      text, count, scale, codes,
      [&](const MVFontGlyph& glyph, uint32_t, float) {
        const float bottom = lineStep * static_cast<float>(line) + static_cast<float>(glyph.height) * scale +
                             (static_cast<float>(glyph.yOffset) + m_extraYOffset) * scale;
        height = std::max(height, bottom);
      },
      [&](float lineWidth) {
        ++line;
        // Each newline records the finished line's width; the last line's width is the walk's
        // result.
        widest = std::max(widest, lineWidth);
      });
  // The pen after a line is its width: the last glyph's advance counts, its x offset does not.
  return Rect(0, 0, std::max(widest, lastLine), height);
}

float MVFont::MeasureLineWidth(const char16_t* text, size_t count, float scale) const {
  // Only the width after the last newline comes back; colour codes parsed here stay local.
  MVFontColorStack codes;
  return WalkUnits(
      text, count, scale, codes, [](const MVFontGlyph&, uint32_t, float) {}, [](float) {});
}

Rect MVFont::MeasureTextBounds(const std::string& text, float scale) const {
  const std::u16string units = Utf8ToWide(text);
  return ComputeTextBounds(units.data(), units.size(), scale);
}

Vec2 MVFont::MeasureTextSize(const std::string& text, float scale) const {
  const Rect bounds = MeasureTextBounds(text, scale);
  return Vec2(bounds.GetWidth(), bounds.GetHeight());
}

// Works on bytes, unlike the UTF-16 measuring, and gives newlines no special handling.
size_t MVFont::CountCharsWithinWidth(float width, const std::string& text, float scale) const {
  float running = 0;
  bool gate = false;
  bool haveLast = false;
  MVFontColorStack codes;
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end; ++p) {
    const char* character = p;
    const uint32_t unit = UnitValue(*p);
    if (unit == kBackquote && ParseColorMarkup(p, end, codes)) {
      if (p + 1 < end) {
        ++p;
      }
    } else if (unit == kSpace && !m_spaceHasGlyph) {
      running += static_cast<float>(m_spaceAdvance) * scale;
    } else if (const MVFontGlyph* glyph = FindGlyph(unit)) {
      if (gate) {
        running += GetKerning(UnitValue(p[-1]), unit) * scale;
      }
      running += static_cast<float>(glyph->Advance()) * scale;
      gate = haveLast;
      haveLast = true;
    }
    // Tested after every unit, so the result is the byte offset of the unit that reaches width:
    // with advances of 10, no kerning and width 25, the third unit brings 30 and 2 is returned.
    if (running >= width) {
      return static_cast<size_t>(character - begin);
    }
  }
  return text.size();
}

// ---- Wrapping ----

std::string MVFont::TakeLineFittingWidth(float maxWidth, const char16_t*& cursor, const char16_t* end,
                                         float scale, Vec2& size) const {
  if (cursor >= end) {
    return std::string();
  }
  // A newline at the cursor gives an empty line and is consumed, so blank lines survive wrapping.
  if (*cursor == kNewline) {
    ++cursor;
    return std::string();
  }
  // Without a texture every width measures 0, so lines run to the next newline or the end.
  const bool loaded = m_glyphTexture.IsLoaded();
  if (!loaded) {
    LogMessage("Error: Font not loaded!");
  }
  const char16_t* lineStart = cursor;
  const char16_t* lineEnd = nullptr;
  // The last space that followed a part that fitted, and that part's width.
  const char16_t* breakAt = nullptr;
  float breakWidth = 0;
  float width = 0;
  while (cursor < end && *cursor != kNewline) {
    const char16_t* group = cursor;
    // A backquote is measured together with the unit after it, so a code is never cut off.
    cursor += *cursor == kBackquote && cursor + 1 < end ? 2 : 1;
    // The whole line so far is measured again at each step, so kerning and markup between units
    // count.
    const float measured =
        loaded ? MeasureLineWidth(lineStart, static_cast<size_t>(cursor - lineStart), scale) : 0;
    // On overflow the line breaks at the last space after a fitting part; failing that, before the
    // group that overflowed; a first group too wide for any line stands alone.
    if (measured > maxWidth) {
      if (breakAt != nullptr) {
        lineEnd = breakAt;
        // The break space is dropped, so the next line starts after it.
        cursor = breakAt + 1;
        width = breakWidth;
      } else if (group > lineStart) {
        lineEnd = group;
        cursor = group;
      } else {
        lineEnd = cursor;  // not even the first unit fits: it makes the line on its own
        width = measured;
      }
      break;
    }
    width = measured;
    // E.g. "ab cd" at 10 per unit, no kerning, maxWidth 35: the space is remembered at width 20,
    // "c" overflows at 40, and the line is "ab" with the cursor on "c".
    if (cursor < end && *cursor == kSpace) {
      breakAt = cursor;
      breakWidth = measured;
    }
  }
  // Without overflow the line ends at a newline or the text's end, and that newline is consumed.
  if (lineEnd == nullptr) {
    lineEnd = cursor;
    if (cursor < end) {
      ++cursor;  // the newline that ended the line
    }
  }
  // size.x keeps the widest line across calls; size.y is left to the caller.
  size.x = std::max(size.x, width);
  return WideToUtf8(std::u16string(lineStart, lineEnd));
}

void MVFont::MeasureTextAndAddByLinesIntoDeque(float width, const std::string& text,
                                               std::deque<std::string>* lines, float scale,
                                               Vec2& size) const {
  size = Vec2(0, 0);
  // A zero width is refused with an error and leaves size at 0, 0.
  if (width == 0) {
    ReportError("MeasureTextAndAddByLinesIntoDeque: Can't word wrap with boundsX being 0!");
    return;
  }
  const std::u16string units = Utf8ToWide(text);
  const char16_t* cursor = units.data();
  const char16_t* end = cursor + units.size();
  int32_t lineCount = 0;
  // Each call moves the cursor forward by at least one unit, so the loop ends.
  while (cursor < end) {
    std::string line = TakeLineFittingWidth(width, cursor, end, scale, size);
    if (lines != nullptr) {
      lines->push_back(std::move(line));
    }
    ++lineCount;
  }
  // Every line taken counts, blank ones included: 3 lines at height 20 give 60.
  size.y = GetLineHeight(scale) * static_cast<float>(lineCount);
}

// rect is changed in place: centring and each drawn line move its top down, so the caller sees
// where drawing stopped.
Vec2 MVFont::DrawWrappedInRect(RectI& rect, const std::string& text, bool centreLines, bool centreVertically,
                               PackedColor color, float scale, bool measureOnly,
                               PackedColor backgroundColor) {
  std::deque<std::string> lines;
  Vec2 size;
  MeasureTextAndAddByLinesIntoDeque(static_cast<float>(rect.right - rect.left), text, &lines, scale, size);
  if (measureOnly) {
    return size;
  }
  if (centreVertically) {
    // Centring moves the top down by half the space left; e.g. a rectangle 100 high with 60 of
    // text moves it by 20.
    rect.top += (rect.bottom - TruncateToInt32(size.y) - rect.top) / 2;
  }
  if (backgroundColor != 0) {
    // A margin of a tenth of a line round the text: round the widest line where the lines are
    // centred, else from the rectangle's left edge.
    const float margin = GetLineHeight(scale) / 10;
    const float left =
        static_cast<float>(centreLines ? rect.left + (rect.right - rect.left - TruncateToInt32(size.x)) / 2
                                       : rect.left) -
        margin;
    const float top = static_cast<float>(rect.top);
    FillRect(Rect(left, top, left + size.x + 2 * margin, top + size.y), backgroundColor);
  }
  // One stack is shared by all lines, so markup opened on one line carries on into the next.
  MVFontColorStack colors;
  const int32_t lineStep = TruncateToInt32(GetLineHeight(scale));
  for (const std::string& line : lines) {
    int32_t offset = 0;
    if (centreLines) {
      // Each line is centred by its own measured width, truncated to whole pixels.
      offset = (rect.right - TruncateToInt32(MeasureTextBounds(line, scale).right) - rect.left) / 2;
    }
    // Passing the global batcher explicitly keeps DrawText from submitting it, so the quads wait
    // for the caller.
    DrawText(static_cast<float>(rect.left + offset), static_cast<float>(rect.top), line, scale, color,
             &colors, &GetGlobalBatcher());
    // Each line moves down by the line height truncated to whole pixels.
    rect.top += lineStep;
  }
  return size;
}
