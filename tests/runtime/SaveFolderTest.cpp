/*
 * Checks the save folder and the clean-up of per-process test folders. GetSaveFolderPath makes the
 * folder on demand and names it after the app with a trailing separator. DeleteFileInSaveFolder
 * takes a name inside that folder or a full path. RemoveAbandonedSaveFolders deletes only the
 * folders named for processes that no longer run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "runtime/LogMessage.h"
#include "runtime/SaveFolder.h"
#include "support/TestSaveFolder.h"

TEST(SaveFolder, IsMadeOnDemandAndNamedAfterTheApp) {
  const std::string folder = GetSaveFolderPath();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The app name plus the path's own last character gives an ending that holds for whichever
  // separator the platform uses.
  const std::string ending = GetAppName() + folder.back();
  EXPECT_EQ(folder.substr(folder.size() - ending.size()), ending);

  // A fresh profile: the folder is gone, and writing the log still works.
  std::filesystem::remove_all(folder);
  // Asking for the path again makes the removed folder anew, so the append finds its parent
  // folder.
  AppendTextToFile("line\r\n", GetSaveFolderPath() + "log.txt");
  EXPECT_TRUE(std::filesystem::exists(folder + "log.txt"));
}

TEST(SaveFolder, DeleteFileInSaveFolderOrAtThePathGiven) {
  const std::string folder = GetSaveFolderPath();
  AppendTextToFile("x", folder + "gone.txt");
  // With true the name is taken inside the save folder; with false it is a full path.
  DeleteFileInSaveFolder("gone.txt", true);
  EXPECT_FALSE(std::filesystem::exists(folder + "gone.txt"));
  AppendTextToFile("x", folder + "gone.txt");
  DeleteFileInSaveFolder(folder + "gone.txt", false);
  EXPECT_FALSE(std::filesystem::exists(folder + "gone.txt"));
  // Deleting a file that does not exist must neither fail nor log.
  DeleteFileInSaveFolder("never_there.txt", true);  // silent
}

TEST(TestSaveFolders, TheFoldersOfEndedTestProgramsAreRemoved) {
  const std::filesystem::path parent = GetSaveFolderPath() + "test-folders";
  // No running process has this id, so folders named for it count as ended.
  constexpr unsigned long kNoSuchProcess = 999999999;  // above any process id either system gives
  const std::filesystem::path ended = parent / TestSaveFolderName(kNoSuchProcess);
  const std::filesystem::path endedWithSuffix = parent / (TestSaveFolderName(kNoSuchProcess) + "-a1b2c3");
  const std::filesystem::path running = parent / TestSaveFolderName(CurrentProcessId());
  const std::filesystem::path unrelated = parent / "somebody-elses";
  for (const auto& folder : {ended, endedWithSuffix, running, unrelated}) {
    std::filesystem::create_directories(folder / "inside");
  }
  // Both ended folders go, including the one whose name carries a suffix, and everything inside
  // them goes too. The current process's folder and a folder outside the naming pattern stay.
  RemoveAbandonedSaveFolders(parent);
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_FALSE(std::filesystem::exists(endedWithSuffix));
  EXPECT_TRUE(std::filesystem::exists(running / "inside"));
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  std::filesystem::remove_all(parent);
}
