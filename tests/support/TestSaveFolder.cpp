/*
 * Gives each test process a save folder of its own and removes it, along with the folders of
 * earlier runs that died. On Windows the application is renamed after the process id so the save
 * path differs; elsewhere mkdtemp makes a directory and XDG_DATA_HOME is pointed at it.
 * g_madeFolder keeps what to delete at exit, and its parent is scanned for abandoned folders.
 */
#include "support/TestSaveFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/FileSystem.h"
#include "runtime/SaveFolder.h"
#include "support/TestApp.h"

namespace {

std::filesystem::path g_madeFolder;

#ifdef _WIN32
// Under the local application-data folder.
constexpr char kFolderPrefix[] = "CorvelTests-";
#else
// Under the system's temporary folder.
constexpr char kFolderPrefix[] = "corvel-tests-";
#endif

}  // namespace

std::string TestSaveFolderName(unsigned long processId) { return kFolderPrefix + std::to_string(processId); }

void UseTemporarySaveFolder() {
#ifdef _WIN32
  SetTestAppName(TestSaveFolderName(CurrentProcessId()));
  // The folder named after the application holds the save folder, so its parent is taken.
  g_madeFolder = std::filesystem::path(GetSaveFolderPath()).parent_path();
#else
  // mkdtemp replaces XXXXXX in place, which is why the string is passed as writable data.
  std::string pattern =
      (std::filesystem::temp_directory_path() / (TestSaveFolderName(CurrentProcessId()) + "-XXXXXX"))
          .string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::abort();  // writing into the user's own folders instead is worse
  }
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  g_madeFolder = pattern;
#endif
  RemoveAbandonedSaveFolders(g_madeFolder.parent_path());
}

void RemoveTemporarySaveFolder() {
  // Errors are ignored, so a folder that is already gone does not fail the run.
  std::error_code ignored;
  std::filesystem::remove_all(g_madeFolder, ignored);
}

void RemoveAbandonedSaveFolders(const std::filesystem::path& parent) {
  std::error_code error;
  // The error-code form yields no entries for an unreadable parent instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) {
      continue;
    }
    // sizeof counts the terminator, hence the minus one.
    const char* digits = name.c_str() + sizeof kFolderPrefix - 1;
    char* end = nullptr;
    const unsigned long process = std::strtoul(digits, &end, 10);
    // Accepts "prefix1234" and "prefix1234-a1B2c3", skips names without digits, and keeps the
    // folders of running processes, this one included.
    if (end != digits && (*end == '\0' || *end == '-') && !IsProcessRunning(static_cast<uint32_t>(process))) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}
