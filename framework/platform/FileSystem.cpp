/*
 * Platform-independent folder helpers built on the per-platform primitives.
 */
#include "platform/FileSystem.h"

#include <algorithm>

std::string GetAppBaseDirectory() { return GetExecutableDirectory(); }

void CreateDirectoryChain(const std::string& base, const std::string& relative) {
  std::string root = base;
  std::string rest = relative;
  std::replace(root.begin(), root.end(), '\\', '/');
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (!root.empty() && root.back() != '/') {
    root += '/';
  }
  if (rest.empty()) {
    return;
  }
  // Each level in turn: "a", then "a/b", then "a/b/c".
  size_t end = 0;
  do {
    end = rest.find('/', end);
    // On the last level end is npos, so substr takes all of rest and the post-increment comparison
    // ends the loop; otherwise end moves past the slash. For "a/b": "a" is made, end becomes 2,
    // then "a/b" is made and the loop stops. The result of MakeDirectory is ignored, so existing
    // levels are passed over.
    MakeDirectory(root + rest.substr(0, end));
  } while (end++ != std::string::npos);
}
