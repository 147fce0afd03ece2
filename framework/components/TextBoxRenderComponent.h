#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class MVFont;
class VariantList;

// "TextBoxRender": its "text" word-wrapped to the entity's width ("size2d".x) with one of the
// application's four fonts ("font") at "fontScale". A re-wrap runs when "text", "font" or the
// entity's "scale2d" changes (not when added, nor when the width, scale or style change); it
// makes the entity exactly as tall as the wrapped text, writes "enclosedSize2d",
// "totalHeightInPixels" and "totalLines", and calls the entity's "OnSizeChanged" ([0] the entity).
//
// "style" 0 draws every line at once: colour codes carry from line to line, "textAlignment" 5
// centres each line (every other value leaves it at the left edge), a non-zero "shadowColor"
// draws a shadow 2 pixels right and down first. "style" 1 reveals the text as a typewriter, one
// byte every "effectPower" ms (0 or less: 30) from the last re-wrap, on the clock
// "timingSystem" names (1 the game tick, else the system tick); colour codes take no time.
// Other styles draw nothing. Only "alpha" 0 or less hides it: "visible" is not read.
class TextBoxRenderComponent : public EntityComponent {
public:
  TextBoxRenderComponent() : EntityComponent("TextBoxRender") {}

  void OnAdd(Entity* owner) override;

private:
  void Rewrap();
  void OnRender(VariantList* list);
  void DrawAllLines(MVFont& font, const Vec2& corner, float lineHeight, uint32_t color);
  void DrawRevealedLines(MVFont& font, const Vec2& corner, float lineHeight, uint32_t color);
  // Where a line of the width starts: the corner, or centred in the box with "textAlignment" 5.
  float LineLeft(float cornerX, float lineWidth) const;
  // The chosen font; null for a slot the application does not have.
  MVFont* Font() const;
  uint32_t RevealClockMs() const;
  float RevealMsPerByte() const;

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  Vec2* m_enclosedSize = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  uint32_t* m_timingSystem = nullptr;
  float* m_fontScale = nullptr;
  float* m_effectPower = nullptr;
  uint32_t* m_style = nullptr;
  uint32_t* m_textAlignment = nullptr;
  std::string* m_text = nullptr;
  uint32_t* m_font = nullptr;
  uint32_t* m_shadowColor = nullptr;
  Variant* m_totalHeight = nullptr;
  Variant* m_totalLines = nullptr;

  std::deque<std::string> m_lines;
  // The reveal: when it began (moved back by the time colour codes would have taken), the line
  // being revealed and how many of its bytes were checked for colour codes.
  uint32_t m_revealStart = 0;
  uint32_t m_revealLine = 0;
  uint32_t m_revealPosition = 0;
};
