#pragma once

#include <string>

// The text on the system clipboard (its plain-text form), or an empty text when the clipboard
// cannot be opened or holds no text. The program never writes the clipboard.
std::string ReadClipboardText();
