#pragma once

#include <cstdint>
#include <string>

// Whether a key code picks a shortcut set up as a key code and a set of characters: the key code
// when it is not 0, any of the characters, or every key when both are empty. Codes above 255
// (Escape, the arrows, F1...) match only as a whole key code, never by their low byte.
bool KeyShortcutMatches(uint32_t shortcutKeyCode, const std::string& shortcutCharacters, uint32_t code);
