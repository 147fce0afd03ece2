/*
 * Keeps two process-wide strings; each getter returns a copy, so a caller never holds a reference
 * into the stored text.
 */
#include "app/TextSlots.h"

namespace {

std::string g_cacheRootPath;
std::string g_textInputBuffer;

}  // namespace

std::string GetCacheRootPath() { return g_cacheRootPath; }

void SetCacheRootPath(const std::string& path) { g_cacheRootPath = path; }

std::string ReadTextInputBuffer() { return g_textInputBuffer; }

void StoreTextInputBuffer(const std::string& text) { g_textInputBuffer = text; }
