/*
 * Holds one PlatformState for the process. The reset replaces every field with its default value.
 */
#include "app/PlatformState.h"

namespace {

PlatformState g_state;

}  // namespace

PlatformState& GetPlatformState() { return g_state; }

void ResetPlatformState() { g_state = PlatformState(); }

void SetAltEnterToggleAllowed(bool allowed) { g_state.altEnterToggleAllowed = allowed; }

bool IsAltEnterToggleAllowed() { return g_state.altEnterToggleAllowed; }
