/*
 * Caches loaded surfaces in a map that owns each one. The typed getters build the key, and the
 * shared template either finds the entry or loads and inserts it. The remove calls either drop an
 * entry or make its surface give up only its texture.
 */
#include "graphics/ResourceManager.h"

#include "graphics/Surface3D.h"
#include "runtime/LogMessage.h"

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() { RemoveAllSurfaceResources(); }

template <typename SurfaceClass>
SurfaceClass* ResourceManager::GetSurfaceResource(const std::string& fileName, const std::string& key,
                                                  bool addBasePath) {
  if (fileName.empty()) {
    return nullptr;
  }
  const auto found = m_surfaces.find(key);
  if (found != m_surfaces.end()) {
    // A hit of another surface class yields null without loading anything:
    // GetSurfaceResourceAnim("x3d") and GetSurfaceResource3D("x") share the key "x3d".
    return dynamic_cast<SurfaceClass*>(found->second.get());
  }
  auto surface = std::make_unique<SurfaceClass>();
  surface->SetTextureKind(TEXTURE_CLAMPED_PREMULTIPLIED);
  if (!surface->LoadImageFile(fileName, addBasePath)) {
    LogMessage("ResourceManager::GetSurfaceResource: Unable to load %s", fileName.c_str());
    return nullptr;
  }
  // The raw pointer is taken before the move, since surface is empty afterwards.
  SurfaceClass* cached = surface.get();
  m_surfaces[key] = std::move(surface);
  return cached;
}

SurfaceAnim* ResourceManager::GetSurfaceResourceAnim(const std::string& fileName, bool addBasePath) {
  return GetSurfaceResource<SurfaceAnim>(fileName, fileName, addBasePath);
}

Surface3D* ResourceManager::GetSurfaceResource3D(const std::string& fileName, bool addBasePath) {
  return GetSurfaceResource<Surface3D>(fileName, fileName + "3d", addBasePath);
}

bool ResourceManager::HasSurfaceResource(const std::string& key) const { return m_surfaces.count(key) != 0; }

bool ResourceManager::RemoveSurfaceResource(const std::string& key, bool textureOnly) {
  const auto found = m_surfaces.find(key);
  if (found == m_surfaces.end()) {
    return false;
  }
  if (textureOnly) {
    // The entry stays, so HasSurfaceResource still reports the key afterwards.
    found->second->ReleaseTexture();
  } else {
    m_surfaces.erase(found);
  }
  return true;
}

void ResourceManager::RemoveAllSurfaceResources() { m_surfaces.clear(); }
