#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whole-file reads and safe whole-file writes through the C runtime.

enum class FileReadResult { kRead, kCannotOpen, kReadFailed };

// Reads the whole file into out (replacing its contents).
FileReadResult ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

// Writes the bytes to a temporary file beside path and moves it over path only when every
// write and the close succeeded, so a failure leaves the old file whole. Returns whether the
// file now holds the bytes.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);
