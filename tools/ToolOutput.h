#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a tool's output file whole, making its folders first. False, with a message naming
// the tool on the standard error, when the file cannot be written.
bool WriteToolOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes);
