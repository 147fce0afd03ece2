#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"

class Entity;
class EntityComponent;

// Image entities (drawn by "OverlayRender"), filled rectangles ("RectRender") and the settings of
// an image after it was built. A factory given a parent adds the new entity as its last child; one
// given null returns an entity that the caller owns. The setters do nothing (and return null)
// without the entity's "OverlayRender".

// An image of the file at (x, y).
Entity* MakeImage(Entity* parent, const std::string& name, const std::string& fileName, float x, float y);
// An image that is also a button ("TouchHandler", "Button2D").
Entity* MakeImageButton(Entity* parent, const std::string& name, const std::string& fileName, float x,
                        float y);
// An unnamed rectangle of the colour (a PackedColor) from the position over the size; a visual
// style of 0 leaves the component's own.
Entity* MakeRect(Entity* parent, const Vec2& position, const Vec2& size, uint32_t color,
                 uint32_t visualStyle = 0);
// As MakeRect, over the bounds as they stand (a right edge left of the left gives a negative width).
Entity* MakeRectFromBounds(Entity* parent, const Rect& bounds, uint32_t color, uint32_t visualStyle = 0);

// Shows another file, after the delay (default timing) when there is one.
EntityComponent* SetOverlayFileName(Entity* entity, const std::string& fileName, uint32_t delayMs = 0,
                                    bool addBasePath = true);
// Cuts the image into a grid of frames; a frame of -1 leaves that coordinate as it is.
EntityComponent* SetOverlayAnimGrid(Entity* entity, uint32_t framesAcross, uint32_t framesDown,
                                    int32_t frameX = -1, int32_t frameY = -1);
// Stops a frame animation ("ic_anim") and shows the frame, after the delay when there is one.
void SetOverlayFrame(Entity* entity, uint32_t delayMs, uint32_t frameX, uint32_t frameY);
void SetOverlayFlip(Entity* entity, bool flipX, bool flipY);
// Releases the image's texture when the image entity dies.
void SetOverlayUnloadOnKill(Entity* entity);
