/*
 * Writes fixture files that are removed when their object is destroyed, and finds files that share
 * a path's name as a prefix; the text constructor turns the characters into bytes and passes them
 * to the byte constructor.
 */
#include "support/FixtureFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "runtime/SaveFolder.h"

FixtureFile::FixtureFile(const std::string& path, const std::vector<uint8_t>& bytes) : m_path(path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    // The failure is reported without ending the test, and the destructor still tries to remove
    // the path.
    ADD_FAILURE() << "cannot write the fixture " << path;
    return;
  }
  // Empty input leaves a zero-length file.
  if (!bytes.empty()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
  }
  std::fclose(file);
}

FixtureFile::FixtureFile(const std::string& path, const std::string& text)
    : FixtureFile(path, std::vector<uint8_t>(text.begin(), text.end())) {}

// The result of the removal is ignored, so a file that was never written causes no error.
FixtureFile::~FixtureFile() { std::remove(m_path.c_str()); }

std::string FixturePath(const std::string& name) { return GetSaveFolderPath() + name; }

std::vector<std::string> FilesBeside(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    // This is a prefix test: for "save.dat" it matches "save.dat" and "save.dat.tmp" but not
    // "old.save.dat".
    if (entry.path().filename().string().rfind(name, 0) == 0) {
      found.push_back((file.parent_path() / entry.path().filename()).string());
    }
  }
  return found;
}
