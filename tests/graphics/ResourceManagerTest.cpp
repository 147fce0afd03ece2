/*
 * Checks the resource manager's surface cache: one surface per file name, plus a separate 3D
 * surface for the same file kept under the name with "3d" appended. It also checks that missing or
 * empty names give null without being cached, that either the texture or the whole entry can be
 * removed, and that the framework's own images load. The ImageCache fixture starts a test
 * application and writes a 4 x 2 solid image as a fixture file to load.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BaseApp.h"
#include "graphics/ResourceManager.h"
#include "graphics/Surface3D.h"
#include "support/FixtureFile.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

class ImageCache : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
  }

  ResourceManager& cache = *AppResourceManager();
  const FixtureFile picture{FixturePath("cached.mvtex"), WriteMvtxtr(SolidImage(4, 2, 0x80808080), false)};
};

}  // namespace

TEST_F(ImageCache, OneSurfacePerFileNameAndAnotherForItsSphere) {
  // A second request for the same path returns the same pointer, and the loaded surface is clamped
  // and premultiplied.
  SurfaceAnim* flat = cache.GetSurfaceResourceAnim(picture.Path(), false);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(cache.GetSurfaceResourceAnim(picture.Path(), false), flat);
  EXPECT_EQ(flat->GetTextureKind(), TEXTURE_CLAMPED_PREMULTIPLIED);
  EXPECT_EQ(flat->GetBlendMode(), BLEND_PREMULTIPLIED);

  Surface3D* sphere = cache.GetSurfaceResource3D(picture.Path(), false);
  ASSERT_NE(sphere, nullptr);
  // The 3D surface is a different object from the flat surface of the same file.
  EXPECT_NE(static_cast<SurfaceAnim*>(sphere), flat);
  EXPECT_TRUE(cache.HasSurfaceResource(picture.Path()));
  EXPECT_TRUE(cache.HasSurfaceResource(picture.Path() + "3d"));
  EXPECT_EQ(cache.GetSurfaceResource3D(picture.Path(), false), sphere);
}

TEST_F(ImageCache, MissingAndEmptyNamesGiveNullAndCacheNothing) {
  const std::string missing = FixturePath("missing.mvtex");
  // Failures are not cached: each of the two attempts tries the file again and logs the failure.
  for (int attempt = 0; attempt < 2; ++attempt) {
    LogCapture log;
    EXPECT_EQ(cache.GetSurfaceResourceAnim(missing, false), nullptr);
    EXPECT_TRUE(log.Contains("ResourceManager::GetSurfaceResource: Unable to load " + missing)) << attempt;
  }
  EXPECT_FALSE(cache.HasSurfaceResource(missing));
  LogCapture log;
  // An empty name returns null without logging anything.
  EXPECT_EQ(cache.GetSurfaceResourceAnim("", false), nullptr);
  EXPECT_EQ(cache.GetSurfaceResource3D("", false), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ImageCache, RemovingOnlyTheTextureKeepsTheSurface) {
  SurfaceAnim* surface = cache.GetSurfaceResourceAnim(picture.Path(), false);
  ASSERT_NE(surface, nullptr);
  // Passing true drops only the texture. The entry and pointer stay, and the texture is loaded
  // from the file again at the next draw.
  EXPECT_TRUE(cache.RemoveSurfaceResource(picture.Path(), true));
  EXPECT_FALSE(surface->HasTexture());
  EXPECT_TRUE(cache.HasSurfaceResource(picture.Path()));
  EXPECT_EQ(cache.GetSurfaceResourceAnim(picture.Path(), false), surface);
  surface->DrawAt(0, 0);
  EXPECT_TRUE(surface->HasTexture()) << "it reloads its file when drawn";

  // Passing false drops the whole entry, so a second removal of the same name returns false.
  EXPECT_TRUE(cache.RemoveSurfaceResource(picture.Path(), false));
  EXPECT_FALSE(cache.HasSurfaceResource(picture.Path()));
  EXPECT_FALSE(cache.RemoveSurfaceResource(picture.Path(), false));
  EXPECT_NE(cache.GetSurfaceResourceAnim(picture.Path(), false), nullptr) << "loaded again";
}

TEST_F(ImageCache, TheFrameworksOwnImagesAreBesideTheProgram) {
  const struct {
    const char* file;
    int32_t width, height, mipLevels;
  } images[] = {
      {"interface/checkbox.mvtex", 64, 32, 1},
      {"interface/scroll_bar_caps.mvtex", 8, 16, 1},
      {"interface/large/generic_menu.mvtex", 120, 80, 8},
      {"interface/nine_slice_box.mvtex", 30, 30, 1},
  };
  // These relative names are requested with true. The third image has 8 mip levels and the others
  // have 1.
  for (const auto& image : images) {
    const SurfaceAnim* surface = cache.GetSurfaceResourceAnim(image.file, true);
    ASSERT_NE(surface, nullptr) << image.file;
    EXPECT_EQ(surface->GetImageWidth(), image.width) << image.file;
    EXPECT_EQ(surface->GetImageHeight(), image.height) << image.file;
    EXPECT_EQ(surface->GetMipLevelCount(), image.mipLevels) << image.file;
  }
}
