/*
 * Writes a tool's output file whole and reports failure on the standard error.
 */
#include "ToolOutput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

bool WriteToolOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path output(path);
  std::error_code ignored;
  if (output.has_parent_path()) {
    // Folder errors are ignored here; they show up when the stream fails to open, and the flush
    // check then reports them.
    std::filesystem::create_directories(output.parent_path(), ignored);
  }
  std::ofstream stream(output, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!stream.flush()) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return false;
  }
  return true;
}
