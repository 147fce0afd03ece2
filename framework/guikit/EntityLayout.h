#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "core/Vec2.h"

class Entity;

// Geometry of the GUI construction kit: where an entity sits on the screen, how large a subtree
// is, scaling to a size or to the screen, and which of the application's fonts (font 0 and the
// larger font 1) and which scale to use. Missing "pos2d", "size2d", "scale2d" and "alignment"
// variables are created with zero values unless stated otherwise.

// The position less the entity's alignment offset (of its "size2d" and "alignment").
Vec2 RemoveAlignmentOffset(const Vec2& position, Entity* entity);
// The start plus the aligned "pos2d" of the entity and of each ancestor: with a start of (0, 0),
// the entity's top-left corner on the screen.
Vec2 GetEntityScreenPos(Entity* entity, const Vec2& start = Vec2(0, 0));
// Adds the "pos2d" of the entity and of each ancestor that has one to the position; creates
// nothing and ignores alignment. A null entity adds nothing.
void AccumulateScreenPos(Entity* entity, Vec2& position);

// The box of the entity (at (0, 0) when atOrigin, else at its aligned "pos2d") joined with the
// boxes of its descendants, each taken at its own "pos2d" (the positions between it and the
// entity are not added). When the entity's box is empty it is replaced by the first child's; then
// `outsideExtent`, when given, gets how far the empty box's corner lay outside that child's box.
Rect MeasureEntityTreeBounds(Entity* entity, Vec2* outsideExtent, bool atOrigin);

// Sets "scale2d" so that the drawn size ("size2d", which is the frame size times "scale2d") becomes
// the target. With keepAspect the entity keeps its aspect and covers the target box, or with
// fitInside fits in it. Nothing happens while "size2d" has a zero side.
void ScaleEntityToSize(Entity* entity, const Vec2& targetSize, bool keepAspect, bool fitInside);
// Moves and scales a layout designed for 480 x 320 onto the handheld screens (640 x 960, 960 x 640,
// 400 x 320, 320 x 480, and with include1024x768 also 1024 x 768 and 768 x 1024). False, and
// nothing changed, on any other screen.
bool AdjustEntityForDeviceScreen(Entity* entity, bool adjustPosition, bool adjustScale, bool include1024x768,
                                 bool uniformScale);
// Scales "scale2d" by the screen's estimated DPI over the reference; blend 0 keeps the scale, 1
// applies the whole ratio.
void ScaleEntityForScreenDPI(Entity* entity, int32_t referenceDpi, float blend);

// The scale, lowered when that many lines of the font at that scale do not fit on the screen.
float FitFontScaleToScreen(int32_t fontId, float scale, float lines);
// The scale at which that many lines of the font fill the screen's height.
float FontScaleForLinesOnScreen(int32_t fontId, float lines);
// Font 0 at the scale at which the lines fill the screen's height, or font 1 when font 0 would
// have to be enlarged.
void ChooseFontForLineCount(int32_t& fontId, float& scale, float lines);
// Font 0, or font 1 when font 0 would have to be enlarged, at the scale giving lines of that
// height; returns the chosen font's line height at scale 1.
float ChooseFontForPixelHeight(int32_t& fontId, float& scale, float pixelHeight);
// Font 0, or font 1 when font 0 would have to be enlarged, at the scale at which the text is that
// wide.
void ChooseFontForTextWidth(int32_t& fontId, float& scale, const std::string& text, float width);
