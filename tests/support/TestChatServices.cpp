#include "support/TestChatServices.h"

#include <cstdarg>
#include <cstdlib>

#include "app/GameServices.h"
#include "runtime/LogMessage.h"

namespace {

uint32_t g_clientChatMask = 0;
int32_t g_chatTabSetting = 0;
int32_t g_hookCalls = 0;

}  // namespace

void SetTestClientChatMask(uint32_t mask) { g_clientChatMask = mask; }

int32_t ChatTabContainerHookCalls() { return g_hookCalls; }

void ResetTestChatServices() {
  g_clientChatMask = 0;
  g_chatTabSetting = 0;
  g_hookCalls = 0;
}

uint32_t GetClientChatMask() { return g_clientChatMask; }

// Returns a reference, so callers change the setting in place.
int32_t& ChatTabSetting() { return g_chatTabSetting; }

std::string ResolveAssetPath(const std::string& fileName) { return fileName; }

void LogGameError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogMessageV(format, arguments);
  va_end(arguments);
}

void ChatTabContainerHook() { ++g_hookCalls; }

ChatLineParts SplitChatCategory(const std::string& consoleText) {
  const size_t colon = consoleText.find(':');
  // A category needs one or more digits followed by the first colon. "16:hello" gives 16 and
  // "hello", while ":x" and "a1:x" give 0 and the whole text.
  if (colon == std::string::npos || colon == 0 || consoleText.find_first_not_of("0123456789") != colon) {
    return ChatLineParts{0, consoleText};
  }
  return ChatLineParts{std::atoi(consoleText.substr(0, colon).c_str()), consoleText.substr(colon + 1)};
}
