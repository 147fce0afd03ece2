#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whole-file reads and writes of the asset tools, which run in the build without the
// application (and so without the framework's file layer).

bool ReadToolFile(const std::string& path, std::vector<uint8_t>& bytes);
// Creates the file's folder when missing; false when the bytes could not all be written.
bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes);
