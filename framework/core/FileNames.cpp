#include "core/FileNames.h"

#include <vector>

#include "core/ByteUtils.h"
#include "core/FileBytes.h"

std::string FileExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ReplaceFileExtension(const std::string& name, const std::string& extension) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot + 1) + extension;
}

std::string DirectoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos || separator == 0) {
    return path;
  }
  return path.substr(0, separator + 1);
}

uint32_t HashFileContents(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(name, bytes) != FileReadResult::kRead || bytes.size() > INT32_MAX) {
    return 0;
  }
  // An empty file still hashes to the start value, so the pointer must not be null.
  static const uint8_t kNothing = 0;
  return HashBytes(bytes.empty() ? &kNothing : bytes.data(), static_cast<int32_t>(bytes.size()));
}
