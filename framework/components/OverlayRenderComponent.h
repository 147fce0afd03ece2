#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec2.h"
#include "core/Vec2i.h"
#include "entity/EntityComponent.h"

class SurfaceAnim;
class Variant;
class VariantList;

// "OverlayRender": draws one frame of an image on its entity and keeps the entity's "size2d" at
// the frame size times "scale2d" (its own "frameSize2d" at the frame size). The entity's
// "scale2d", "rotation" (degrees, about "rotationCenter", fractions of the scaled frame),
// "color", "colorMod", "alpha" and "visible" apply. Nothing is drawn at "alpha" 0.01 and below.
//
// Its own variables:
//   "fileName"             the image, loaded through the application's image cache on every
//                          change after the component was added ("dontAddBasePath" non-zero:
//                          the name as it stands)
//   "frameX", "frameY"     the frame drawn
//   "flipX", "flipY"       non-zero mirrors
//   "usePersonalColorMod"  non-zero: its own "colorMod" tints instead of the entity's
//   "unloadImageAtOnKill"  non-zero: the image's texture is released when the component dies
// Commands:
//   "SetupAnim"            [0] columns, [1] rows: cuts the image into that grid
//                          ("totalFramesX", "totalFramesY")
//   "SetupAnimBySize"      [0] frame width, [1] frame height in pixels
//   "SetupAnimFrames"      [0] n, [1] .. [n] Vec2 (column, row): shows these frames in turn, one
//                          per second of the system tick; at most the six that a list holds
//   "RemoveAnimFrames"     stops that
// The first two report "OverlayRenderComponent::SetupAnim: Must load an image first" without an
// image.
class OverlayRenderComponent : public EntityComponent {
public:
  OverlayRenderComponent() : EntityComponent("OverlayRender") {}
  // Releases the texture when asked to ("unloadImageAtOnKill"); deletes an owned surface.
  ~OverlayRenderComponent() override;

  void OnAdd(Entity* owner) override;

  // Draws this surface from now on, deleting the one it owned; owned: the component deletes it.
  // Setting the surface it has already changes nothing.
  void SetSurface(SurfaceAnim* surface, bool owned);
  SurfaceAnim* GetSurface() const { return m_surface; }

private:
  // Deletes the surface when owned; forgets it in any case.
  void DropSurface();
  void LoadImage(Variant* fileName);
  bool IsImageLoaded() const;
  // "size2d" and "frameSize2d" from the frame size.
  void UpdateSizes();
  void UpdateEntitySize();
  void SetupAnim(VariantList* list);
  void SetupAnimBySize(VariantList* list);
  void SetupAnimFrames(VariantList* list);
  // False, with the report, when there is no image to cut.
  bool CanCutImage() const;
  void OnRender(VariantList* list);
  void OnUpdate(VariantList* list);

  Variant* m_entitySize = nullptr;
  Vec2* m_position = nullptr;
  Vec2* m_scale = nullptr;
  float* m_rotation = nullptr;
  Vec2* m_rotationCenter = nullptr;
  uint32_t* m_color = nullptr;
  uint32_t* m_entityColorMod = nullptr;
  float* m_alpha = nullptr;
  uint32_t* m_visible = nullptr;
  uint32_t* m_usePersonalColorMod = nullptr;
  uint32_t* m_colorMod = nullptr;
  Variant* m_frameX = nullptr;
  Variant* m_frameY = nullptr;
  uint32_t* m_flipX = nullptr;
  uint32_t* m_flipY = nullptr;
  Variant* m_frameSize = nullptr;

  SurfaceAnim* m_surface = nullptr;
  bool m_owned = false;
  std::vector<Vec2i> m_frames;
  bool m_framesOn = false;
};
