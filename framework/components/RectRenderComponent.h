#pragma once

#include <cstdint>

#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class SurfaceAnim;
class Variant;
class VariantList;

// "RectRender": draws its entity's box ("pos2d", "size2d"; neither scaled nor turned) in
// ModulateColor("color", "colorMod", "alpha"), or a nine-slice frame cut from an image.
//
// Its own variables:
//   "visualStyle"        0 a filled box, 1 filled with a bevel (lighter top and left edges, darker
//                        bottom and right ones), 2 and 3 no fill
//   "borderColor"        a 1-pixel outline in this colour when its alpha is not 0 (default white
//                        of alpha 0: none)
//   "bmpBorderFileName"  an image of 3 x 3 frames drawn as a nine-slice box instead, its frame in
//                        "borderColor"'s colour at the entity's alpha, no fill in style 3; an
//                        empty name drops it. Only a change after the component was added loads.
// Nothing is drawn at "alpha" 0.01 and below or when the colour's alpha byte is 0.
class RectRenderComponent : public EntityComponent {
public:
  RectRenderComponent() : EntityComponent("RectRender") {}

  void OnAdd(Entity* owner) override;

private:
  void OnRender(VariantList* list);
  void LoadBorder(Variant* fileName);

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_colorMod = nullptr;
  float* m_alpha = nullptr;
  uint32_t* m_borderColor = nullptr;
  uint32_t* m_visualStyle = nullptr;
  // Owned by the application's image cache; null when none.
  SurfaceAnim* m_border = nullptr;
};
