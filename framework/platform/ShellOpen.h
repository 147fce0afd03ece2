#pragma once

#include <string>

// Opens a file or URL in its default program. When the system knows no program for it, a
// message box says so; a missing file is silent.
void ShellOpen(const std::string& target);
