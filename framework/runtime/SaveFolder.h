#pragma once

#include <string>

// The application's title: the window title and the name of the save folder. The game defines
// it (as the test programs do).
std::string GetAppName();

// The save folder: the per-user local application-data folder + the application's name, where
// "save.dat" and "log.txt" live. Created when it does not exist yet, so a fresh profile can
// write there; an empty text when the system names no such folder (files then land in the
// working directory).
std::string GetSaveFolderPath();

// Removes the named file from the save folder (inSaveFolder) or from the path as given. Logs
// "<name> is read only" when the file may not be removed; other failures are silent.
void DeleteFileInSaveFolder(const std::string& name, bool inSaveFolder);
