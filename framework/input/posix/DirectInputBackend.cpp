#include "input/DirectInputBackend.h"

// DirectInput is Windows's: the host build finds no controllers.
std::unique_ptr<DirectInputBackend> CreatePlatformDirectInput() { return nullptr; }
