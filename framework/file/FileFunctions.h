#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Whole-file reads and writes on the disk, through File_Default. Only FileExists also asks the
// file sources.

enum class FileReadResult { kRead, kCannotOpen, kReadFailed, kOutOfMemory };

// Reads the file into a new buffer of size + 1 bytes whose last byte is 0 (size excludes it).
// The buffer is set only when the result is kRead; a file that cannot be sized or read whole
// gives kReadFailed, never a buffer with unread bytes.
FileReadResult ReadWholeFile(const std::string& path, std::unique_ptr<uint8_t[]>& buffer, int32_t& size);

// Writes the bytes to a temporary file beside path ("<path>.<process id>-<n>.tmp"), puts it on
// the disk and moves it over path only when every step succeeded, so a failure leaves the old
// file whole and two processes saving at once leave one whole file or the other. Returns
// whether the file now holds the bytes. Removes abandoned temporary files of path first.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);

// Removes, each with a log line, the temporary files of path's saves whose processes no longer
// run (killed in the middle of a save); those of running processes, this one's included, stay.
void RemoveAbandonedTemporaryFiles(const std::string& path);

// Whether a file source or the disk has the file (no base path is added).
bool FileExists(const std::string& name);
// The file's size; -1, with the log line "Unable to open <name> to get file size", when it
// cannot be opened.
int32_t FileSizeOf(const std::string& name);

// ReadWholeFile of the name, with addPrefix under the save folder (useSaveFolder) or the
// executable's folder. Null when it cannot be read: size is then 0, or 0xFFFFFFFF when the
// buffer could not be allocated.
std::unique_ptr<uint8_t[]> LoadFileToMemoryEx(const std::string& name, uint32_t& size, bool useSaveFolder,
                                              bool addPrefix);
// LoadFileToMemoryEx of the path as given; the flag has no effect.
std::unique_ptr<uint8_t[]> LoadFileToMemory(const std::string& name, uint32_t& size, bool flag);

// HashBytes of the file's bytes as LoadWholeFile reads them (file sources first, no base path,
// not unpacked); 0 when it cannot be read.
uint32_t HashFileContents(const std::string& name);
