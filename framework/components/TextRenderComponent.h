#pragma once

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class MVFont;
class Variant;
class VariantList;

// "TextRender": one line of text in one of the application's four fonts at its entity's corner
// ("pos2d" plus "textOffset"), at the entity's "scale2d" x, turned by "rotation" degrees about
// the corner, in ModulateColor("color", "colorMod", "alpha"). The entity's "size2d" is the
// measured text, updated when "text", "font" or "scale2d" change (adding does not measure).
//
// Its own variables:
//   "text"         UTF-8; every style decodes it the same way
//   "font"         0 to 3, the application's font slot; another number is reported and nothing
//                  is measured or drawn
//   "style"        0 plain, 1 a wave of "effectPower" pixels; other values draw nothing
//   "shadowColor"  0 none, else the plain text gets a shadow 2 pixels right and down in it
//   "disabled"     non-zero caps the opacity at 0.5
// Text wholly above or below the view is not drawn.
class TextRenderComponent : public EntityComponent {
public:
  TextRenderComponent() : EntityComponent("TextRender") {}

  void OnAdd(Entity* owner) override;

private:
  // The font of the "font" slot, or null (reported when report is set).
  MVFont* SlotFont(bool report) const;
  void MeasureText();
  void OnRender(VariantList* list);
  // Each character alone on a sine wave, from left to right until the screen's right edge.
  void DrawWave(MVFont& font, const Vec2& at, float scale, PackedColor color) const;

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  Vec2* m_scale = nullptr;
  float* m_rotation = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  uint32_t* m_visible = nullptr;
  uint32_t* m_disabled = nullptr;
  uint32_t* m_shadowColor = nullptr;
  Vec2* m_textOffset = nullptr;
  float* m_effectPower = nullptr;
  uint32_t* m_style = nullptr;
  std::string* m_text = nullptr;
  uint32_t* m_font = nullptr;
};
