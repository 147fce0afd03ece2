#pragma once

// Test programs run side by side, one process per test. Each gets a save folder of its own
// that is never the user's: on the host under a fresh temporary folder (through the data
// folder the posix lookup reads), under wine inside the build folder's prefix with a name of
// its own.
void UseTemporarySaveFolder();
// Removes what UseTemporarySaveFolder made, with everything the tests wrote there.
void RemoveTemporarySaveFolder();
