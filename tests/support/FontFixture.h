#pragma once

#include <cstdint>

#include "FontWriter.h"

// Font fixtures: fonts made with the project's writer, and the fixture font that the build
// bakes from DejaVu Sans with the project's baker.

// Beside every test program: 12 pixels, the codes 33 to 126 (so the space has no glyph), and
// the colour codes 0 white, 1 red and 2 green.
constexpr char kBakedFixtureFont[] = "test/fixture.mvfont";

// A font of boxes for the codes 32 to 287 (end 288), so that the space has a glyph (4 wide,
// advance 3) and units above 255 exist. Every other glyph is a 4 x 6 box at y offset 2 with
// advance 5, cut from an 8 x 8 cell of a white 128 x 128 texture: code c sits at
// (8 * (i % 16), 8 * (i / 16)), i = c - 32. Line height 10, space advance 7. Colour codes '0'
// light grey 0xEEEEEE (the first), '1' red, '2' green; kerning (A, V) -2 and (V, A) -1.
FontFileContents BoxFont();
constexpr int16_t kBoxFontAdvance = 5;
constexpr int16_t kBoxFontLineHeight = 10;
constexpr int16_t kBoxFontSpaceAdvance = 7;
constexpr uint32_t kBoxFontFirstColor = 0xEEEEEE00;

// The box font without its space glyph: codes 33 to 287.
FontFileContents BoxFontWithoutSpace();

// The glyph of the code in a font made by the writer.
MVFontGlyph& GlyphOf(FontFileContents& font, uint32_t code);

// Loads the box font into the application's font 0 and, with twice its line height, into font 1,
// as the GUI construction kit's tests need them (the render device must be up).
void LoadBoxFontsIntoApp();
