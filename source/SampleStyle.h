#pragma once

#include <cstdint>

#include "core/Color.h"

// The look shared by the parts of the sample's screen.

// Colours: red, green and blue in the upper three bytes, alpha in the lowest.
constexpr PackedColor kBackground = 0x382A1EFF;
constexpr PackedColor kPanel = 0x7A5A2EFF;
constexpr PackedColor kPanelEdge = 0xE0C89AFF;
constexpr PackedColor kBar = 0x4FB0F2FF;
constexpr PackedColor kWhite = 0xFFFFFFFF;
constexpr PackedColor kShadow = 0x000000FF;
constexpr PackedColor kTextBox = 0x1C140EC0;
constexpr PackedColor kButton = 0x3C6E9AFF;
constexpr PackedColor kHint = 0xFFE080FF;

// The four application fonts, baked from DejaVu at build time: 0 the interface's text (and the
// frame-rate line), 1 the large one taken instead of enlarging font 0, 2 titles, 3 fixed width.
enum FontSlot : uint32_t { FONT_TEXT = 0, FONT_LARGE = 1, FONT_TITLE = 2, FONT_FIXED = 3 };

// The columns left and right of the centre panel: their margin from the screen's edge and width.
constexpr float kColumnMargin = 16;
constexpr float kColumnWidth = 200;
