/*
 * Reads and writes whole files as bytes for the tools.
 */
#include "ToolFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

bool ReadToolFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    return false;
  }
  // Reading to the end sets eof and fail, so only bad, a read error, counts as failure.
  bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return !stream.bad();
}

bool WriteToolFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ignored;
    // A folder that cannot be made goes unreported here; the stream then fails to open and flush
    // returns false.
    std::filesystem::create_directories(file.parent_path(), ignored);
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(stream.flush());
}
