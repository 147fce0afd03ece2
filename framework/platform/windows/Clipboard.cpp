#include "platform/Clipboard.h"

#include <cstring>

#include <windows.h>

std::string ReadClipboardText() {
  if (!OpenClipboard(nullptr)) {
    return std::string();
  }
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      // Another program filled this block: never read past its end, terminator or not.
      text.assign(bytes, strnlen(bytes, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}
