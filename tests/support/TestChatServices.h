#pragma once

#include <cstdint>

// The chat services of the test programs (app/GameServices.h). SplitChatCategory reads a leading
// "<category>:" ("16:hello" is category 16 showing "hello"; without it, category 0 and the text
// as it is); ResolveAssetPath answers the name unchanged; LogGameError logs its line.

// The mask that GetClientChatMask answers; 0 by default.
void SetTestClientChatMask(uint32_t mask);
// How many times ChatTabContainerHook ran.
int32_t ChatTabContainerHookCalls();
// Back to the defaults, with ChatTabSetting 0 (the harness does this after every test).
void ResetTestChatServices();
