#pragma once

#include <map>
#include <memory>
#include <string>

class Surface;
class Surface3D;
class SurfaceAnim;

// Shares images between their users: one surface per file name, loaded on the first request
// and kept until removed or until the application ends (the application owns one,
// AppResourceManager). The surfaces are clamped and premultiplied (TextureKind 1).
//
// Keys: the file name for a SurfaceAnim, the file name followed by "3d" for a Surface3D, so that
// one file can be cached both ways. Returned pointers stay owned here and become invalid when
// their entry is removed. A failed load caches nothing: the next request tries again.
class ResourceManager {
public:
  ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;
  // Deletes every cached surface.
  virtual ~ResourceManager();

  // The cached SurfaceAnim of the file, loaded on the first request (under the executable's
  // folder when addBasePath); null for an empty name (silently) or a file that does not load.
  SurfaceAnim* GetSurfaceResourceAnim(const std::string& fileName, bool addBasePath);
  // The same for a Surface3D, under the key fileName + "3d".
  Surface3D* GetSurfaceResource3D(const std::string& fileName, bool addBasePath);
  // Whether an entry exists under exactly the key.
  bool HasSurfaceResource(const std::string& key) const;
  // With textureOnly the surface only gives up its texture (it reloads from its file when next
  // drawn); else the surface is deleted and the entry removed. False when there is no entry.
  bool RemoveSurfaceResource(const std::string& key, bool textureOnly);
  // Deletes every cached surface (the application does this before the renderer shuts down).
  void RemoveAllSurfaceResources();

private:
  template <typename SurfaceClass>
  SurfaceClass* GetSurfaceResource(const std::string& fileName, const std::string& key, bool addBasePath);

  std::map<std::string, std::unique_ptr<Surface>> m_surfaces;
};
