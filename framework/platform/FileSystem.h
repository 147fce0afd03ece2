#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Folders, file moves and processes, which differ between operating systems. Paths are the
// system's own narrow texts.

// The per-user local application-data folder followed by name and a separator (Windows:
// "...\AppData\Local\<name>\"), or an empty text when the system cannot say. Creates nothing.
std::string GetPerUserDataFolder(const std::string& name);

// The running executable's folder, ending in a separator.
std::string GetExecutableDirectory();
// The base path of data files: the executable's folder.
std::string GetAppBaseDirectory();

// The system's General MIDI sound bank (Windows: "<system folder>\drivers\gm.dls"), whether or
// not the file is there; an empty text where the system keeps none.
std::string GetSystemMidiSoundBankPath();

// Creates one folder (not its parents); false for an empty path, an existing folder or failure.
bool MakeDirectory(const std::string& path);

// Creates every level of the relative folder path under base ("\" and "/" both separate), in
// order; levels that exist already are left as they are.
void CreateDirectoryChain(const std::string& base, const std::string& relative);

// The names of the files (not folders) in the folder, which ends in a separator (empty: the
// working folder), in no particular order; none when it cannot be read.
std::vector<std::string> FileNamesInFolder(const std::string& folder);

// Moves a file over another, replacing it; false when the move failed and target is untouched.
bool MoveFileReplacing(const std::string& source, const std::string& target);

// Writes the stream's buffered bytes and has the system put the file's contents on the disk;
// false when either failed.
bool FlushStreamToDisk(std::FILE* stream);

// The running process's id, which no other running process shares.
uint32_t CurrentProcessId();
// Whether a process with this id runs now, also one that this process may not inspect.
bool IsProcessRunning(uint32_t processId);
