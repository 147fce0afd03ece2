/*
 * Draws one entity's text each time the entity's "OnRender" runs, either plain with an optional
 * shadow or as a sine wave of single characters. OnAdd caches pointers to the entity's and the
 * component's variables, so every render and measure reads their current values. A change of the
 * text, the font slot or the scale re-measures the text into the entity's "size2d". OnRender
 * culls, picks the font, batches the glyphs into the global batcher and submits them turned about
 * the corner.
 */
#include "components/TextRenderComponent.h"

#include <cmath>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Utf8.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/ErrorReport.h"

namespace {

// Values of the "style" variable; OnRender draws nothing for any other value.
enum TextStyle : uint32_t {
  TEXT_STYLE_PLAIN = 0,
  TEXT_STYLE_WAVE = 1,
};

constexpr float kDisabledAlpha = 0.5f;
constexpr float kShadowOffset = 2;
// Pixels of pen travel per radian of the wave.
constexpr float kWaveLength = 35;

// The length of the UTF-8 sequence at start: its lead byte and the continuation bytes after it.
size_t SequenceLength(const std::string& text, size_t start) {
  // A lead byte followed by two bytes of the form 10xxxxxx gives end = start + 3 and a length of
  // 3, while an ASCII byte followed by another gives 1; a stray continuation byte at start is
  // counted together with the run after it.
  size_t end = start + 1;
  while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
    ++end;
  }
  return end - start;
}

}  // namespace

void TextRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  Variant* scale = owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_scale = &scale->GetVec2();
  m_rotation = &owner->GetVar("rotation")->GetFloat();
  owner->GetVar("alignment")->GetUInt32();
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_colorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  m_visible = &owner->GetVarWithDefault("visible", Variant(uint32_t{1}))->GetUInt32();

  // From here on the variables are the component's own, not the entity's.
  m_disabled = &GetVarWithDefault("disabled", Variant(uint32_t{0}))->GetUInt32();
  m_shadowColor = &GetVarWithDefault("shadowColor", Variant(uint32_t{0}))->GetUInt32();
  m_textOffset = &GetVarWithDefault("textOffset", Variant(Vec2(0, 0)))->GetVec2();
  m_effectPower = &GetVarWithDefault("effectPower", Variant(8.0f))->GetFloat();
  m_style = &GetVarWithDefault("style", Variant(uint32_t{TEXT_STYLE_PLAIN}))->GetUInt32();
  Variant* text = GetVarWithDefault("text", Variant(std::string()));
  m_text = &text->GetText();
  Variant* font = GetVarWithDefault("font", Variant(uint32_t{0}));
  m_font = &font->GetUInt32();

  // Only these three change signals re-measure, so "size2d" keeps whatever it held until one of
  // them fires.
  Connect(text->ChangeSignal(), [this](Variant*) { MeasureText(); });
  Connect(font->ChangeSignal(), [this](Variant*) { MeasureText(); });
  Connect(scale->ChangeSignal(), [this](Variant*) { MeasureText(); });
  ConnectToOwnerFunction<&TextRenderComponent::OnRender>("OnRender");
  // Reports a bad slot once at add time; OnRender looks the font up without reporting, so a bad
  // slot is not logged on every frame.
  SlotFont(true);
}

MVFont* TextRenderComponent::SlotFont(bool report) const {
  MVFont* font = *m_font < BaseApp::kFontCount ? GetApp()->GetFont(static_cast<int32_t>(*m_font)) : nullptr;
  if (font == nullptr && report) {
    ReportError("TextRenderComponent: font %u is not one of the application's %d fonts", *m_font,
                BaseApp::kFontCount);
  }
  return font;
}

void TextRenderComponent::MeasureText() {
  const MVFont* font = SlotFont(true);
  if (font == nullptr) {
    return;
  }
  const Rect bounds = font->MeasureTextBounds(*m_text, m_scale->x);
  *m_size = Vec2(bounds.GetWidth(), bounds.GetHeight());
}

void TextRenderComponent::OnRender(VariantList* list) {
  // Written as a negated test so that zero, negative and NaN alpha all skip drawing.
  if (!(*m_alpha > 0) || *m_visible == 0) {
    return;
  }
  // [0] of the render list plus "pos2d" is the corner the rotation turns about; the text itself
  // starts at the corner plus "textOffset".
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  const Vec2 at = corner + *m_textOffset;
  // With a text height of 30, y = -40 gives a bottom of -10 < 0 and is skipped, while y = -20 is
  // drawn.
  if (at.y + m_size->y < 0 || at.y > GetViewHeight()) {
    return;
  }
  MVFont* font = SlotFont(false);
  const uint32_t style = *m_style;
  if (font == nullptr || (style != TEXT_STYLE_PLAIN && style != TEXT_STYLE_WAVE)) {
    return;
  }
  const bool rotated = *m_rotation != 0;
  if (rotated) {
    // What waits in the batcher must not turn with the text.
    FlushGlobalBatcher();
  }
  // Disabled caps the alpha rather than scaling it: 0.8 becomes 0.5, while 0.3 stays 0.3.
  const float alpha = *m_disabled != 0 && *m_alpha > kDisabledAlpha ? kDisabledAlpha : *m_alpha;
  const PackedColor color = ModulateColor(*m_color, *m_colorMod, alpha);
  const float scale = m_scale->x;
  RenderBatcher& batcher = GetGlobalBatcher();
  if (style == TEXT_STYLE_PLAIN) {
    // The shadow is batched first so that the text lands over it; it takes the alpha but not
    // "colorMod".
    if (*m_shadowColor != 0) {
      font->DrawTextInColor(at.x + kShadowOffset, at.y + kShadowOffset, *m_text, scale,
                            ModulateColor(*m_shadowColor, 0xFFFFFFFF, alpha), nullptr, &batcher);
    }
    font->DrawText(at.x, at.y, *m_text, scale, color, nullptr, &batcher);
  } else {
    DrawWave(*font, at, scale, color);
  }
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState,
                        MakeDrawRotation(*m_rotation, corner));
}

void TextRenderComponent::DrawWave(MVFont& font, const Vec2& at, float scale, PackedColor color) const {
  RenderBatcher& batcher = GetGlobalBatcher();
  const std::string text = SanitizeUtf8(*m_text);
  const float screenWidth = static_cast<float>(GetScreenWidth());
  float penX = at.x;
  // The right-edge test runs before each character, so the last one drawn may start inside the
  // screen and end beyond it.
  for (size_t start = 0; start < text.size() && penX <= screenWidth;) {
    const size_t length = SequenceLength(text, start);
    const std::string character = text.substr(start, length);
    start += length;
    const float width = font.MeasureTextBounds(character, scale).GetWidth();
    // Characters wholly left of the screen are not drawn but still advance the pen.
    if (penX + width >= 0) {
      // The offset follows the pen x: at penX = 55, 55 / 35 is about 1.57 radians and its sine is
      // about 1, so with the default power of 8 the character moves by +8 in y.
      font.DrawText(penX, at.y + std::sin(penX / kWaveLength) * *m_effectPower, character, scale, color,
                    nullptr, &batcher);
    }
    penX += width;
  }
}
