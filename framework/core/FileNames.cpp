/*
 * Splits names and paths by searching back for the last "." or the last separator.
 */
#include "core/FileNames.h"

std::string FileExtensionOf(const std::string& name) {
  // The dot is searched for in the whole string, folders included, so "dir.v2/file" gives
  // "v2/file".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ReplaceFileExtension(const std::string& name, const std::string& extension) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot + 1) + extension;
}

std::string DirectoryOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  // A separator only at position 0 counts as none, so "/file" is returned whole, just as "file"
  // is.
  if (separator == std::string::npos || separator == 0) {
    return path;
  }
  return path.substr(0, separator + 1);
}

std::string FolderOfPath(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  // Unlike DirectoryOf, this gives "/" for "/file".
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}
