/*
 * Tests how key presses become posted messages. MapVirtualKeyCode turns some virtual keys into
 * framework codes, and HandleKeyDown and HandleKeyUp post messages that PostedMessages collects as
 * strings of numbers. FakeKeyboard stands in for the layout and supplies each key's character and
 * the clipboard text. The KeyTranslation fixture wraps press, repeat and release so that each
 * returns, and clears, what it posted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/KeyTranslation.h"
#include "support/PostedMessages.h"
#include "support/TestApp.h"

namespace {

using Messages = std::vector<std::string>;

// A US keyboard: letters give lower case unless Shift is down; keys that give no character give
// the key itself.
class FakeKeyboard : public KeyboardSystem {
public:
  // Keys outside 1..254 give 0. Otherwise the table is checked first, then A..Z give lower case
  // unless shift is set, and any other key gives its own value; for example, 0xA0 gives 160.
  int32_t VirtualKeyToChar(int32_t key) override {
    if (key < 1 || key > 254) {
      return 0;
    }
    const auto found = characters.find(key);
    if (found != characters.end()) {
      return found->second;
    }
    if (key >= 'A' && key <= 'Z') {
      return shift ? key : key + ('a' - 'A');
    }
    return key;
  }
  std::string ReadClipboardText() override { return clipboard; }

  bool shift = false;
  std::string clipboard;
  // Entries here take precedence over the letter and fallback rules; tests add more at run time,
  // as the Ctrl-C and Ctrl-V case does.
  std::map<int32_t, int32_t> characters = {{'1', '1'},
                                           {VIRTUAL_KEY_ESCAPE, 27},
                                           {VIRTUAL_KEY_RETURN, 13},
                                           {VIRTUAL_KEY_BACK, 8},
                                           {VIRTUAL_KEY_TAB, 9},
                                           {0xBD, '-'}};
};

class KeyTranslation : public ::testing::Test {
protected:
  KeyTranslation() : app(InitTestApp()), posted(app) {}

  // Expects HandleKeyDown to report the key as handled, then takes the posted messages so the next
  // call starts from an empty list.
  Messages Press(int32_t key, int32_t modifiers = 0) {
    EXPECT_TRUE(HandleKeyDown(keyboard, key, false, modifiers));
    return posted.Take();
  }
  Messages Repeat(int32_t key, int32_t modifiers = 0) {
    EXPECT_TRUE(HandleKeyDown(keyboard, key, true, modifiers));
    return posted.Take();
  }
  Messages Release(int32_t key, int32_t modifiers = 0) {
    // The result of HandleKeyUp is not checked here.
    HandleKeyUp(key, modifiers);
    return posted.Take();
  }

  TestApp& app;
  PostedMessages posted;
  FakeKeyboard keyboard;
};

}  // namespace

// Keys in the table map to codes from 500000 up, while 124, letters and the Menu key keep their
// own values.
TEST(KeyCodes, SomeKeysGetFrameworkCodes) {
  const std::pair<int32_t, int32_t> cases[] = {
      {VIRTUAL_KEY_SHIFT, 500011},
      {VIRTUAL_KEY_CONTROL, 500013},
      {VIRTUAL_KEY_ESCAPE, 500000},
      {VIRTUAL_KEY_LEFT, 500006},
      {VIRTUAL_KEY_UP, 500004},
      {VIRTUAL_KEY_RIGHT, 500007},
      {VIRTUAL_KEY_DOWN, 500005},
      {VIRTUAL_KEY_F1, 500019},
      {VIRTUAL_KEY_F12, 500030},
      {124, 124},
      {'A', 'A'},
      {VIRTUAL_KEY_MENU, VIRTUAL_KEY_MENU},
  };
  for (const auto& [key, code] : cases) {
    EXPECT_EQ(MapVirtualKeyCode(key), code) << key;
  }
}

// The first press posts two messages and each repeat only the one carrying the character. The
// release posts one with its third field 0. The modifiers 4 appear only in the character message
// and the release.
TEST_F(KeyTranslation, AHeldKeyPressesOnceRepeatsCharactersAndReleasesOnce) {
  EXPECT_EQ(Press('A', 4), (Messages{"23 65 1 0 0", "6 97 1 0 4"}));
  EXPECT_EQ(Repeat('A', 4), (Messages{"6 97 1 0 4"}));
  EXPECT_EQ(Repeat('A', 4), (Messages{"6 97 1 0 4"}));
  EXPECT_EQ(Release('A', 4), (Messages{"23 65 0 0 4"}));
}

// On repeat, keys with framework codes send their character instead: F1 sends 500019 on the first
// press but 112 on repeat, and Escape sends 500000 then 27. Minus sends 189 and then the layout's
// 45. The key at 0xA0 posts its character only on repeat, and an arrow or a code out of range
// posts nothing on repeat.
TEST_F(KeyTranslation, TheCharacterOfAFirstPressFollowsTheKeyAndTheLayout) {
  struct Case {
    const char* name;
    int32_t key;
    bool shift;
    Messages first;
    Messages repeat;
  };
  const Case cases[] = {
      {"a", 'A', false, {"23 65 1 0 0", "6 97 1 0 0"}, {"6 97 1 0 0"}},
      {"A with Shift", 'A', true, {"23 65 1 0 0", "6 65 1 0 0"}, {"6 65 1 0 0"}},
      {"Delete gives its own code", 46, false, {"23 46 1 0 0", "6 46 1 0 0"}, {"6 46 1 0 0"}},
      {"F1", VIRTUAL_KEY_F1, false, {"23 500019 1 0 0", "6 500019 1 0 0"}, {"6 112 1 0 0"}},
      {"F13 keeps its number", 124, false, {"23 124 1 0 0", "6 124 1 0 0"}, {"6 124 1 0 0"}},
      {"Escape", VIRTUAL_KEY_ESCAPE, false, {"23 500000 1 0 0", "6 500000 1 0 0"}, {"6 27 1 0 0"}},
      {"Backspace", VIRTUAL_KEY_BACK, false, {"23 8 1 0 0", "6 8 1 0 0"}, {"6 8 1 0 0"}},
      {"a digit", '1', false, {"23 49 1 0 0", "6 49 1 0 0"}, {"6 49 1 0 0"}},
      {"minus", 0xBD, false, {"23 189 1 0 0", "6 45 1 0 0"}, {"6 45 1 0 0"}},
      {"a key above Z without character", 0xA0, false, {"23 160 1 0 0"}, {"6 160 1 0 0"}},
      {"an arrow", VIRTUAL_KEY_LEFT, false, {"23 500006 1 0 0"}, {}},
      {"out of range", 300, false, {"23 300 1 0 0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // shift carries over from one case to the next, so every case sets it.
    keyboard.shift = c.shift;
    EXPECT_EQ(Press(c.key), c.first);
    EXPECT_EQ(Repeat(c.key), c.repeat);
  }
}

// Tab adds an extra message only on the first press of a run. tabPressCount counts the press and
// the repeat as 2, and the release sets it back to 0, so the next press posts the extra message
// again.
TEST_F(KeyTranslation, TabAnnouncesOnlyTheFirstPressOfARun) {
  EXPECT_EQ(Press(VIRTUAL_KEY_TAB), (Messages{"56 0 0 0 0", "23 9 1 0 0", "6 9 1 0 0"}));
  EXPECT_EQ(Repeat(VIRTUAL_KEY_TAB), (Messages{"6 9 1 0 0"}));
  EXPECT_EQ(app.GetKeyboardInputTrackInfo(0)->tabPressCount, 2u);
  EXPECT_EQ(Release(VIRTUAL_KEY_TAB), (Messages{"23 9 0 0 0"}));
  EXPECT_EQ(app.GetKeyboardInputTrackInfo(0)->tabPressCount, 0u);
  EXPECT_EQ(Press(VIRTUAL_KEY_TAB).front(), "56 0 0 0 0");
}

TEST_F(KeyTranslation, EnterPostsItsOwnMessageUnlessAltIsHeld) {
  EXPECT_EQ(Press(VIRTUAL_KEY_RETURN), (Messages{"55 0 0 0 0", "23 13 1 0 0", "6 13 1 0 0"}));
  // With Alt held, the key is not handled and nothing is posted.
  EXPECT_FALSE(HandleKeyDown(keyboard, VIRTUAL_KEY_RETURN, false, MODIFIER_ALT));
  EXPECT_TRUE(posted.Take().empty());
}

TEST_F(KeyTranslation, CtrlCCopiesAndCtrlVPastesTheClipboardText) {
  keyboard.characters['C'] = 3;  // control characters, as a layout gives them with Ctrl held
  keyboard.characters['V'] = 22;
  // Ctrl-C posts an extra message before the key messages; Ctrl-V posts one carrying the clipboard
  // text, but only when the clipboard is not empty.
  EXPECT_EQ(Press('C', MODIFIER_CONTROL), (Messages{"9 0 0 0 0", "23 67 1 0 0", "6 3 1 0 1"}));
  EXPECT_EQ(Press('V', MODIFIER_CONTROL), (Messages{"23 86 1 0 0", "6 22 1 0 1"})) << "an empty clipboard";
  keyboard.clipboard = "pasted";
  EXPECT_EQ(Press('V', MODIFIER_CONTROL), (Messages{"10 0 0 0 0 pasted", "23 86 1 0 0", "6 22 1 0 1"}));
}
