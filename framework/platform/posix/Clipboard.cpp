#include "platform/Clipboard.h"

// The host build has no clipboard.
std::string ReadClipboardText() { return std::string(); }
