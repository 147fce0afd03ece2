#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file that a test writes for itself and that is removed when the object goes.
class FixtureFile {
public:
  // Writes the bytes to the path (any existing file is replaced).
  FixtureFile(const std::string& path, const std::vector<uint8_t>& bytes);
  FixtureFile(const std::string& path, const std::string& text);
  FixtureFile(const FixtureFile&) = delete;
  FixtureFile& operator=(const FixtureFile&) = delete;
  ~FixtureFile();

  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

// A file name under the save folder that no other test program uses.
std::string FixturePath(const std::string& name);

// The entries of path's folder whose names begin with path's name, as paths: the file itself and
// whatever was left beside it (temporary files of a save).
std::vector<std::string> FilesBeside(const std::string& path);
