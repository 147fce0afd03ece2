#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"

class Entity;
class EntityComponent;

// Reads and writes of the common entity variables and of the standard components' settings. The
// getters create a missing variable with its default and every setter fires the change signal.
// Components are searched on the entity alone, in the order given for each function.

Vec2 GetEntityPos(Entity* entity);
Vec2 GetEntitySize(Entity* entity);
// (0, 0) when the entity has no "scale2d" yet, not (1, 1).
Vec2 GetEntityScale(Entity* entity);
uint32_t GetEntityAlignment(Entity* entity);
void SetEntityPos(Entity* entity, const Vec2& position);
void SetEntitySize(Entity* entity, const Vec2& size);
void SetEntityScale(Entity* entity, const Vec2& scale);
// An Alignment.
void SetEntityAlignment(Entity* entity, uint32_t alignment);
void SetEntityAlpha(Entity* entity, float alpha);
// A null entity does nothing.
void SetEntityVisible(Entity* entity, bool visible);
// Margins (left, top, right, bottom) added around the entity's touch area.
void SetEntityTouchPadding(Entity* entity, const Rect& padding);
void ClearTouchPadding(Entity* entity);

// The first of the named components that the entity has; null for none or a null entity.
EntityComponent* FindFirstComponent(Entity* entity, std::initializer_list<const char*> names);

// Sets the "text" of the entity's "TextRender", else "TextBoxRender", else "InputTextRender".
EntityComponent* SetEntityText(Entity* entity, const std::string& text);
// Sets the "shadowColor" of "TextRender", else "TextBoxRender", else "LogDisplay", else
// "InputTextRender".
void SetEntityTextShadow(Entity* entity, uint32_t color);
// Sets the "font" (an index of the application's fonts) of the entity's text component and, unless
// the scale is 0, its scale: "scale2d" for a label or an input field, "fontScale" for a text box.
// An entity without a text component sets the application's log display ("LogDisplayEntity")
// instead, when there is one.
void SetEntityFont(Entity* entity, uint32_t fontId, float scale);

// The settings of the entity's "Button2D"; nothing (null) without one.
void SetButtonRepeatDelayTime(Entity* entity, uint32_t delayMs);
EntityComponent* SetButtonStyle(Entity* entity, uint32_t style);
EntityComponent* ApplyButtonVisualStyle(Entity* entity, uint32_t style);
// Adds a "SelectButtonWithCustomInput" whose "keycode" is the key code, so that the key clicks the
// entity; null (adding nothing) for a null entity.
EntityComponent* AddKeycodeShortcut(Entity* entity, uint32_t keyCode);

// The "progress2d" of the entity's "Scroll"; (0, 0), creating nothing, without one.
Vec2 GetScrollProgress(Entity* entity);
// Calls the "SetProgress" of the entity's "Scroll" with the progress.
void SetScrollProgress(Entity* entity, const Vec2& progress);

EntityComponent* FindLogDisplayComponent(Entity* entity);
EntityComponent* FindScrollComponent(Entity* entity);
EntityComponent* FindTouchDragComponent(Entity* entity);
