#pragma once

#include <filesystem>
#include <string>

// Test programs run side by side, one process per test. Each gets a save folder of its own
// that is never the user's: on the host under a fresh temporary folder (through the data
// folder the posix lookup reads), under wine inside the build folder's prefix with a name of
// its own. Both names carry the program's process id.
// Also removes the folders of test programs that ended without removing theirs (killed, timed
// out, or crashed on purpose).
void UseTemporarySaveFolder();
// Removes what UseTemporarySaveFolder made, with everything the tests wrote there.
void RemoveTemporarySaveFolder();
// The name of the save folder of the test program with this process id (the host adds a
// random suffix after a "-").
std::string TestSaveFolderName(unsigned long processId);
// Removes the test save folders in parent whose process no longer runs.
void RemoveAbandonedSaveFolders(const std::filesystem::path& parent);
