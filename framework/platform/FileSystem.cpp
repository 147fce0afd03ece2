#include "platform/FileSystem.h"

#include <algorithm>
#include <vector>

#include "core/TextUtils.h"

std::string GetAppBaseDirectory() { return GetExecutableDirectory(); }

void CreateDirectoryChain(const std::string& base, const std::string& relative) {
  std::string root = base;
  std::string rest = relative;
  std::replace(root.begin(), root.end(), '\\', '/');
  std::replace(rest.begin(), rest.end(), '\\', '/');
  if (!root.empty() && root.back() != '/') {
    root += '/';
  }
  std::string levels;
  for (const std::string& piece : SplitText(rest, "/")) {
    if (!levels.empty()) {
      levels += '/';
    }
    levels += piece;
    MakeDirectory(root + levels);
  }
}
