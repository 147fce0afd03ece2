/*
 * Turns the window procedure's key-down and key-up events into GUI messages on the message
 * manager's queue. HandleKeyDown posts any command message first (Tab, Enter, copy, paste), then a
 * raw key press on a first press, then a character where one applies. MapVirtualKeyCode gives the
 * codes for raw keys and function-key characters. The Tab run counter in the keyboard track info
 * is raised by HandleKeyDown and cleared by HandleKeyUp.
 */
#include "app/KeyTranslation.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "runtime/LogMessage.h"

namespace {

// Left, Up, Right and Down are 37 to 40 in a row, so one range test covers all four.
bool IsArrowKey(int32_t key) { return key >= VIRTUAL_KEY_LEFT && key <= VIRTUAL_KEY_DOWN; }

void PostGui(int32_t type, float parm1, float parm2, int32_t modifiers) {
  GetMessageManager()->QueueGUIMessageXYII(type, parm1, parm2, 0, modifiers, 0, TIMER_SYSTEM);
}

void PostCharacter(int32_t code, int32_t modifiers) {
  PostGui(GUI_MESSAGE_CHAR, static_cast<float>(code), 1.0f, modifiers);
}

// The character message of a first press.
void PostFirstPressCharacter(KeyboardSystem& keyboard, int32_t key, int32_t modifiers) {
  int32_t c = keyboard.VirtualKeyToChar(key);
  if (c == 0) {
    return;
  }
  // Escape posts the framework code: 27 becomes 500000, which then differs from the key and goes
  // out through the first branch below.
  if (c == VIRTUAL_KEY_ESCAPE) {
    c = FRAMEWORK_KEY_ESCAPE;
  }
  // A key whose character differs from its own number posts that character, as do Return and
  // Backspace. Otherwise F5 (116) posts MapVirtualKeyCode's 500023, and keys above 'Z' that give
  // no character post nothing.
  if (c != key || key == VIRTUAL_KEY_RETURN || key == VIRTUAL_KEY_BACK) {
    PostCharacter(c, modifiers);
  } else if (c >= VIRTUAL_KEY_F1 && c <= 135) {  // function keys, F13 to F24 included
    PostCharacter(MapVirtualKeyCode(c), modifiers);
  } else if (c <= 'Z') {
    PostCharacter(c, modifiers);
  }
}

}  // namespace

int32_t MapVirtualKeyCode(int32_t virtualKey) {
  switch (virtualKey) {
    case VIRTUAL_KEY_SHIFT: return FRAMEWORK_KEY_SHIFT;
    case VIRTUAL_KEY_CONTROL: return FRAMEWORK_KEY_CONTROL;
    case VIRTUAL_KEY_ESCAPE: return FRAMEWORK_KEY_ESCAPE;
    case VIRTUAL_KEY_LEFT: return FRAMEWORK_KEY_LEFT;
    case VIRTUAL_KEY_UP: return FRAMEWORK_KEY_UP;
    case VIRTUAL_KEY_RIGHT: return FRAMEWORK_KEY_RIGHT;
    case VIRTUAL_KEY_DOWN: return FRAMEWORK_KEY_DOWN;
    default:
      if (virtualKey >= VIRTUAL_KEY_F1 && virtualKey <= VIRTUAL_KEY_F12) {
        // F3 (114) gives 114 - 112 + 500019 = 500021.
        return virtualKey - VIRTUAL_KEY_F1 + FRAMEWORK_KEY_F1;
      }
      return virtualKey;
  }
}

bool HandleKeyDown(KeyboardSystem& keyboard, int32_t virtualKey, bool repeat, int32_t modifiers) {
  MessageManager& messages = *GetMessageManager();
  const bool control = (modifiers & MODIFIER_CONTROL) != 0;
  if (virtualKey == VIRTUAL_KEY_TAB) {
    KeyboardInputTrackInfo* keys = GetApp()->GetKeyboardInputTrackInfo(0);
    // Post-increment: only the press that finds the count at 0 queues Tab. Auto-repeat of a held
    // Tab only raises the count until HandleKeyUp sets it back to 0.
    if (keys->tabPressCount++ == 0) {
      messages.QueueGUIMessageXY(GUI_MESSAGE_TAB, 0, 0, 0, TIMER_SYSTEM);
    }
  } else if (virtualKey == VIRTUAL_KEY_RETURN) {
    if ((modifiers & MODIFIER_ALT) != 0) {
      LogMessage("Toggle fullscreen from WM_KEYDOWN?, this should never happen");
      return false;
    }
    messages.QueueGUIMessageXY(GUI_MESSAGE_ENTER, 0, 0, 0, TIMER_SYSTEM);
  } else if (virtualKey == 'C' && control) {
    messages.QueueGUIMessageXY(GUI_MESSAGE_COPY, 0, 0, 0, TIMER_SYSTEM);
  } else if (virtualKey == 'V' && control) {
    const std::string text = keyboard.ReadClipboardText();
    // An empty clipboard posts no paste message.
    if (!text.empty()) {
      messages.QueueGUIMessageVariant(GUI_MESSAGE_PASTE, Variant(text), 0);
    }
  }

  // Arrow keys post only the raw key. Repeats post no raw key, and their character goes out as
  // VirtualKeyToChar gives it, without the Escape or function-key mapping of a first press.
  if (!repeat) {
    messages.QueueGUIMessageXY(GUI_MESSAGE_RAW_KEY, static_cast<float>(MapVirtualKeyCode(virtualKey)), 1.0f,
                               0, TIMER_SYSTEM);
    if (!IsArrowKey(virtualKey)) {
      PostFirstPressCharacter(keyboard, virtualKey, modifiers);
    }
  } else if (!IsArrowKey(virtualKey)) {
    const int32_t c = keyboard.VirtualKeyToChar(virtualKey);
    if (c != 0) {
      PostCharacter(c, modifiers);
    }
  }
  return true;
}

void HandleKeyUp(int32_t virtualKey, int32_t modifiers) {
  GetMessageManager()->QueueGUIMessageXYII(GUI_MESSAGE_RAW_KEY,
                                           static_cast<float>(MapVirtualKeyCode(virtualKey)), 0.0f, 0,
                                           modifiers, 0, TIMER_SYSTEM);
  if (virtualKey == VIRTUAL_KEY_TAB) {
    GetApp()->GetKeyboardInputTrackInfo(0)->tabPressCount = 0;
  }
}
