#pragma once

#include <string>

// Two process-wide texts: the cache root path, which the game sets once at start-up, and the
// text-input buffer, which editable text fields and the game share.
std::string GetCacheRootPath();
void SetCacheRootPath(const std::string& path);

std::string ReadTextInputBuffer();
void StoreTextInputBuffer(const std::string& text);
