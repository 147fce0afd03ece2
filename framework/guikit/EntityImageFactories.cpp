/*
 * Creates image, image-button and filled-rectangle entities and adjusts their overlay render
 * component afterwards. Images carry an OverlayRender whose file name, animation grid, frame,
 * flips and unload flag are all set through its variables; buttons are images plus touch and
 * button components. Rects take bounds and store the top-left as "pos2d" and the extent as
 * "size2d". The overlay setters look the overlay up by name on each call and do nothing without
 * one. The delayed setters go through SetComponentVariableAfter, so changes queued together arrive
 * in order.
 */
#include "guikit/EntityImageFactories.h"

#include "components/Button2DComponent.h"
#include "components/OverlayRenderComponent.h"
#include "components/RectRenderComponent.h"
#include "components/TouchHandlerComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityFactory.h"

namespace {

EntityComponent* FindOverlay(Entity* entity) {
  // Null-safe, so the overlay setters below tolerate a missing entity, except SetOverlayFrame,
  // which queries the entity directly.
  return entity == nullptr ? nullptr : entity->FindComponent("OverlayRender");
}

}  // namespace

Entity* MakeImage(Entity* parent, const std::string& name, const std::string& fileName, float x, float y) {
  Entity* entity = MakeEntity(parent, name);
  EntityComponent* overlay = entity->AddComponent(new OverlayRenderComponent());
  overlay->GetVar("fileName")->SetText(fileName);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  return entity;
}

Entity* MakeImageButton(Entity* parent, const std::string& name, const std::string& fileName, float x,
                        float y) {
  Entity* entity = MakeImage(parent, name, fileName, x, y);
  // Touch handling is added before the button component.
  entity->AddComponent(new TouchHandlerComponent());
  entity->AddComponent(new Button2DComponent());
  entity->SetGuiKind(ENTITY_GUI_KIND_IMAGE_BUTTON);
  return entity;
}

Entity* MakeRect(Entity* parent, const Vec2& position, const Vec2& size, uint32_t color,
                 uint32_t visualStyle) {
  // Converts position and size to bounds; (10, 20) with size (30, 5) becomes Rect(10, 20, 40, 25).
  return MakeRectFromBounds(parent, Rect(position.x, position.y, position.x + size.x, position.y + size.y),
                            color, visualStyle);
}

Entity* MakeRectFromBounds(Entity* parent, const Rect& bounds, uint32_t color, uint32_t visualStyle) {
  // Rects are created unnamed; MakeSlider, for one, names its bar afterwards.
  Entity* entity = MakeEntity(parent, std::string());
  EntityComponent* rect = entity->AddComponent(new RectRenderComponent());
  entity->GetVar("pos2d")->SetVec2(Vec2(bounds.left, bounds.top));
  entity->GetVar("size2d")->SetVec2(Vec2(bounds.GetWidth(), bounds.GetHeight()));
  entity->GetVar("color")->SetUInt32(color);
  // A zero style leaves the component's own "visualStyle" untouched.
  if (visualStyle != 0) {
    rect->GetVar("visualStyle")->SetUInt32(visualStyle);
  }
  return entity;
}

EntityComponent* SetOverlayFileName(Entity* entity, const std::string& fileName, uint32_t delayMs,
                                    bool addBasePath) {
  EntityComponent* overlay = FindOverlay(entity);
  // The flag is the inverse of addBasePath: true writes 0 to "dontAddBasePath".
  if (overlay != nullptr) {
    // The base-path setting goes first, so that the load that the name starts sees it.
    SetComponentVariableAfter(overlay, delayMs, "dontAddBasePath", Variant(uint32_t{addBasePath ? 0u : 1u}));
    SetComponentVariableAfter(overlay, delayMs, "fileName", Variant(fileName));
  }
  return overlay;
}

EntityComponent* SetOverlayAnimGrid(Entity* entity, uint32_t framesAcross, uint32_t framesDown,
                                    int32_t frameX, int32_t frameY) {
  EntityComponent* overlay = FindOverlay(entity);
  if (overlay == nullptr) {
    return nullptr;
  }
  // SetupAnim reads item 0 as frames across and item 1 as frames down.
  VariantList grid;
  grid[0].SetUInt32(framesAcross);
  grid[1].SetUInt32(framesDown);
  overlay->GetVariables().CallFunction("SetupAnim", &grid);
  // A value of -1 leaves that frame coordinate as SetupAnim left it.
  if (frameX != -1) {
    overlay->GetVar("frameX")->SetUInt32(static_cast<uint32_t>(frameX));
  }
  if (frameY != -1) {
    overlay->GetVar("frameY")->SetUInt32(static_cast<uint32_t>(frameY));
  }
  return overlay;
}

void SetOverlayFrame(Entity* entity, uint32_t delayMs, uint32_t frameX, uint32_t frameY) {
  // The entity must be non-null. An "ic_anim" duration is zeroed with the same delay and queued
  // ahead of the frame change.
  if (EntityComponent* animation = entity->FindComponent("ic_anim")) {
    SetComponentVariableAfter(animation, delayMs, "duration_ms", Variant(uint32_t{0}));
  }
  if (EntityComponent* overlay = FindOverlay(entity)) {
    SetComponentVariableAfter(overlay, delayMs, "frameX", Variant(frameX));
    SetComponentVariableAfter(overlay, delayMs, "frameY", Variant(frameY));
  }
}

void SetOverlayFlip(Entity* entity, bool flipX, bool flipY) {
  if (EntityComponent* overlay = FindOverlay(entity)) {
    // Flips apply at once, with no delay.
    overlay->GetVar("flipX")->SetUInt32(flipX ? 1 : 0);
    overlay->GetVar("flipY")->SetUInt32(flipY ? 1 : 0);
  }
}

void SetOverlayUnloadOnKill(Entity* entity) {
  if (EntityComponent* overlay = FindOverlay(entity)) {
    // Entities without an overlay are skipped.
    overlay->GetVar("unloadImageAtOnKill")->SetUInt32(1);
  }
}
