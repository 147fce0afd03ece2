/*
 * Decides whether a pressed key code picks a shortcut; character matching covers only codes 0 to
 * 255, each compared as a single char.
 */
#include "components/KeyShortcut.h"

namespace {

constexpr uint32_t kLastCharacterCode = 255;

}  // namespace

bool KeyShortcutMatches(uint32_t shortcutKeyCode, const std::string& shortcutCharacters, uint32_t code) {
  if (shortcutKeyCode != 0 && shortcutKeyCode == code) {
    return true;
  }
  if (shortcutCharacters.empty()) {
    return shortcutKeyCode == 0;
  }
  return code <= kLastCharacterCode && shortcutCharacters.find(static_cast<char>(code)) != std::string::npos;
}
