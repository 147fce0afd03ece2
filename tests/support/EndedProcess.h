#pragma once

#include <cstdint>

// Starts a process that ends at once, waits for its end and returns its id, which then names
// no running process (until the system hands it out again); 0 when no process could be started.
uint32_t EndedProcessId();
