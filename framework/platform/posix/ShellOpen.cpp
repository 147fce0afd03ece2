#include "platform/ShellOpen.h"

// The host build hands nothing to a desktop shell.
void ShellOpen(const std::string&) {}
