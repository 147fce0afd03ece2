#include "support/TestSaveFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/SaveFolder.h"
#include "support/TestApp.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path g_madeFolder;

}  // namespace

void UseTemporarySaveFolder() {
#ifdef _WIN32
  SetTestAppName("CorvelTests-" + std::to_string(_getpid()));
  g_madeFolder = GetSaveFolderPath();
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "corvel-tests-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::abort();  // writing into the user's own folders instead is worse
  }
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  g_madeFolder = pattern;
#endif
}

void RemoveTemporarySaveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_madeFolder, ignored);
}
