#pragma once

#include <cstdint>
#include <string>

// Pieces of file names and paths; both "/" and "\" separate folders.

// The text after the last "."; empty when there is none.
std::string FileExtensionOf(const std::string& name);
// The name up to and including its last "." followed by the extension; unchanged without ".".
std::string ReplaceFileExtension(const std::string& name, const std::string& extension);
// The path up to and including its last separator after the first character; the whole path
// when there is none.
std::string DirectoryOf(const std::string& path);
// The path's folder, up to and including its last separator; empty when it has none (a name in
// the working folder).
std::string FolderOfPath(const std::string& path);
