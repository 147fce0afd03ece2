#pragma once

#include <cstdint>
#include <string>

#include "core/Vec2.h"

class Entity;
class VariantList;

// Text widgets in one call: labels, text buttons, text boxes, input fields and scrolling text
// boxes. A factory given a parent adds the new entity as its last child; one given null (where
// allowed) returns an entity that the caller owns. Labels and text boxes get the kind tag
// ENTITY_GUI_KIND_TEXT, text buttons ENTITY_GUI_KIND_TEXT_BUTTON.

// A line of text ("TextRender") at (x, y).
Entity* MakeTextLabel(Entity* parent, const std::string& name, float x, float y, const std::string& text);
// A label that is also a button ("TouchHandler", "Button2D", and "UnderlineRender" when
// underlined); a key code other than 0 is its hot key.
Entity* MakeTextButton(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                       bool underline = false, uint32_t keyCode = 0);

// A text box ("TextBoxRender") wrapped to the size's width, at the position, under the parent
// (which must be given); its height follows the wrapped text.
Entity* MakeTextBox(Entity* parent, const std::string& name, const Vec2& position, const Vec2& size,
                    const std::string& text, float fontScale = 1.0f, uint32_t textAlignment = 0);

// A text box inside a scroll area ("scroll", clipping itself, finger tracking on) at the position
// and of the size, under the parent (which must be given); returns the text entity, which sits in
// the area's "scroll_child". The area's "ResizeScrollBounds" fits the scroll range to the text,
// once 1 ms after it is built and again whenever the text's size changes.
// The area is built with "use scroll width" off, as the kit has always built it, so its vertical
// bar stands just right of the window, outside the area's clip, and is not seen. A game shows it
// by setting "useScrollWidth" to uint32 1 on the area, the returned entity's grandparent.
Entity* MakeScrollingTextBox(Entity* parent, const std::string& name, const Vec2& position, const Vec2& size,
                             const std::string& text, float fontScale = 1.0f, uint32_t textAlignment = 0);
// The function "ResizeScrollBounds" of such an area: item 0 is an entity at or above the area. Sets
// the area's "boundsRect" so that the content (measured at the origin) can be scrolled through.
void ResizeScrollBounds(VariantList* list);

// A one-line input field ("InputTextRender", tapped through a "TouchHandler") at (x, y). A width of
// 0 takes ten line heights of the application's font 0, a height of 0 one line height + 20.
Entity* MakeTextInput(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                      float width = 0, float height = 0);

// Opens the keyboard of the entity's "InputTextRender"; nothing without the entity or the component.
void ActivateTextInput(Entity* entity);
