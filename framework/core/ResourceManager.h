#pragma once

// Shares images between their users: one surface per file name, loaded on the first request
// and kept until removed. The application owns one (AppResourceManager).
class ResourceManager {
public:
  virtual ~ResourceManager() = default;

  // Deletes every cached surface. The application's destructor calls it, so that every
  // surface is gone before the renderer shuts down.
  virtual void RemoveAllSurfaceResources() = 0;
};
