/*
 * Wraps and draws a text box. OnAdd binds the entity's and the component's variables by pointer
 * and makes Rewrap run on each change of "text", "font" or "scale2d". Rewrap fills m_lines through
 * the font, writes the measured sizes back and restarts the reveal. OnRender chooses DrawAllLines
 * or DrawRevealedLines by "style". The reveal keeps m_revealStart, m_revealLine and
 * m_revealPosition across frames, so each colour code it passes is counted once.
 */
#include "components/TextBoxRenderComponent.h"

#include <algorithm>
#include <limits>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Alignment.h"
#include "core/Color.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "runtime/AppClock.h"

namespace {

constexpr float kDefaultMsPerByte = 30;
constexpr float kShadowOffset = 2;
constexpr char kBackquote = '`';

// A non-negative float truncated to whole units, capped at what 32 bits hold.
uint32_t TruncateToUInt32(double value) {
  // The value is clamped before the cast, because casting a double beyond the uint32_t range is
  // undefined.
  return static_cast<uint32_t>(std::min(value, static_cast<double>(std::numeric_limits<uint32_t>::max())));
}

}  // namespace

void TextBoxRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVarWithDefault("size2d", Variant(Vec2(300, 200)))->GetVec2();
  m_enclosedSize = &owner->GetVar("enclosedSize2d")->GetVec2();
  Variant* scale = owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  owner->GetVar("alignment")->GetUInt32();
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_colorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  // The default clock follows whether the game tick was running when the component was added.
  m_timingSystem = &owner->GetVarWithDefault("timingSystem", Variant(AppGameTickRunning()))->GetUInt32();

  m_fontScale = &GetVarWithDefault("fontScale", Variant(1.0f))->GetFloat();
  m_effectPower = &GetVarWithDefault("effectPower", Variant(kDefaultMsPerByte))->GetFloat();
  m_style = &GetVar("style")->GetUInt32();
  m_textAlignment = &GetVar("textAlignment")->GetUInt32();
  Variant* text = GetVarWithDefault("text", Variant(std::string()));
  m_text = &text->GetText();
  Variant* font = GetVar("font");
  m_font = &font->GetUInt32();
  m_shadowColor = &GetVar("shadowColor")->GetUInt32();
  m_totalHeight = GetVar("totalHeightInPixels");
  m_totalHeight->GetFloat();
  m_totalLines = GetVar("totalLines");
  m_totalLines->GetUInt32();

  // No re-wrap runs on add, so m_lines stays empty until one of these changes.
  for (Variant* trigger : {text, font, scale}) {
    Connect(trigger->ChangeSignal(), [this](Variant*) { Rewrap(); });
  }
  ConnectToOwnerFunction<&TextBoxRenderComponent::OnRender>("OnRender");
}

MVFont* TextBoxRenderComponent::Font() const { return GetApp()->GetFont(static_cast<int32_t>(*m_font)); }

uint32_t TextBoxRenderComponent::RevealClockMs() const {
  // 1 picks the game timer; any other value picks the system timer.
  return AppTickMs(*m_timingSystem == 1 ? TIMER_GAME : TIMER_SYSTEM);
}

float TextBoxRenderComponent::RevealMsPerByte() const {
  return *m_effectPower > 0 ? *m_effectPower : kDefaultMsPerByte;
}

void TextBoxRenderComponent::Rewrap() {
  m_lines.clear();
  MVFont* font = Font();
  float lineHeight = 0;
  if (font != nullptr) {
    // Lines are wrapped to the entity's width, and the font also writes the enclosed size.
    font->MeasureTextAndAddByLinesIntoDeque(m_size->x, *m_text, &m_lines, *m_fontScale, *m_enclosedSize);
    lineHeight = font->GetLineHeight(*m_fontScale);
  } else {
    *m_enclosedSize = Vec2();
  }
  m_revealStart = RevealClockMs();
  m_revealLine = 0;
  m_revealPosition = 0;
  // E.g. 3 lines at line height 20 give 60, which also becomes the entity's "size2d".y.
  m_totalHeight->SetFloat(lineHeight * static_cast<float>(m_lines.size()));
  m_totalLines->SetUInt32(static_cast<uint32_t>(m_lines.size()));
  m_size->y = m_totalHeight->GetFloat();
  VariantList arguments;
  arguments[0].SetEntity(GetParent());
  GetParent()->GetVariables().CallFunction("OnSizeChanged", &arguments);
}

float TextBoxRenderComponent::LineLeft(float cornerX, float lineWidth) const {
  // E.g. a 300-wide box and a 200-wide line start at the corner plus 50.
  return *m_textAlignment == ALIGNMENT_UPPER_CENTER ? cornerX + (m_size->x - lineWidth) / 2 : cornerX;
}

void TextBoxRenderComponent::OnRender(VariantList* list) {
  MVFont* font = Font();
  if (!(*m_alpha > 0) || font == nullptr || *m_style > 1) {
    return;
  }
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  // A box that starts to the right of the screen is skipped entirely.
  if (corner.x > static_cast<float>(GetScreenWidth())) {
    return;
  }
  const float lineHeight = font->GetLineHeight(*m_fontScale);
  const uint32_t color = ModulateColor(*m_color, *m_colorMod, *m_alpha);
  if (*m_style == 0) {
    DrawAllLines(*font, corner, lineHeight, color);
  } else {
    DrawRevealedLines(*font, corner, lineHeight, color);
  }
}

void TextBoxRenderComponent::DrawAllLines(MVFont& font, const Vec2& corner, float lineHeight,
                                          uint32_t color) {
  const float scale = *m_fontScale;
  const float viewHeight = GetViewHeight();
  const uint32_t shadowColor =
      ModulateColor(*m_shadowColor, 0xFFFFFFFF, static_cast<float>(color & 0xFF) / 255.0f);
  MVFontColorStack colors;
  float y = corner.y;
  for (const std::string& line : m_lines) {
    // Lines above the view are not drawn, but their colour codes still go through colors, so a
    // colour set there carries into the first visible line.
    if (y + lineHeight < 0) {
      font.ApplyColorMarkup(line, color, colors);
    } else if (y > viewHeight) {
      break;
    } else {
      const float x = LineLeft(corner.x, font.MeasureTextSize(line, scale).x);
      if (*m_shadowColor != 0) {
        // The shadow is drawn first, as plain bytes, so the text lands on top of it.
        font.DrawByteText(x + kShadowOffset, y + kShadowOffset, line, scale, shadowColor);
      }
      font.DrawText(x, y, line, scale, color, &colors);
    }
    y += lineHeight;
  }
}

void TextBoxRenderComponent::DrawRevealedLines(MVFont& font, const Vec2& corner, float lineHeight,
                                               uint32_t color) {
  const float scale = *m_fontScale;
  const float msPerByte = RevealMsPerByte();
  const float viewHeight = GetViewHeight();
  // Bytes revealed so far across all lines, e.g. 300 ms at 30 ms per byte gives 10.
  size_t revealed = TruncateToUInt32(static_cast<double>(RevealClockMs() - m_revealStart) / msPerByte);
  float y = corner.y;
  for (uint32_t index = 0; index < m_lines.size() && !(y > viewHeight); ++index) {
    const std::string& line = m_lines[index];
    // The line holding the reveal point is drawn cut at that point, and drawing stops there; each
    // earlier line is drawn whole, and its length is subtracted from the count.
    if (line.size() >= revealed) {
      if (index > m_revealLine) {
        m_revealLine = index;
        m_revealPosition = 0;
      }
      // A colour code is two bytes that are not shown: the reveal start moves back by their time.
      for (size_t j = m_revealPosition; j < revealed; ++j) {
        // A backquote that does not follow another one counts as a colour code; each one moves the
        // start back by two bytes' time, e.g. 60 ms at 30 ms per byte.
        if (line[j] == kBackquote && (j == 0 || line[j - 1] != kBackquote)) {
          m_revealStart -= TruncateToUInt32(2.0 * msPerByte);
        }
      }
      // Bytes before this point are not checked again on later frames, so no code is counted
      // twice.
      m_revealPosition = static_cast<uint32_t>(revealed);
      const std::string shown = line.substr(0, revealed);
      font.DrawText(LineLeft(corner.x, font.MeasureTextSize(shown, scale).x), y, shown, scale, color);
      return;
    }
    revealed -= line.size();
    // Lines above the view are not drawn, but they still use up revealed bytes and height.
    if (!(y + lineHeight < 0)) {
      font.DrawText(corner.x, y, line, scale, color);
    }
    y += lineHeight;
  }
}
