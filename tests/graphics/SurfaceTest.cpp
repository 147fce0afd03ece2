/*
 * Checks Surface, the GPU-texture side of an image. It covers loading from memory or by name, the
 * format and levels uploaded, sampler and blend state, culling, snapping and flipping, and draws
 * that go to the device at once or through a RenderBatcher. The SurfaceDraw fixture records every
 * draw and upload, and its helpers find a surface's texture in that recording and read level 0
 * back. unloadSurfaces followed by loadSurfaces stands for a video change, after which blank, file
 * and memory surfaces each come back differently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Alignment.h"
#include "graphics/DrawingState.h"
#include "graphics/Mvtxtr.h"
#include "graphics/RenderBatcher.h"
#include "graphics/RenderDevice.h"
#include "graphics/SoftSurface.h"
#include "graphics/Surface.h"
#include "support/FixtureFile.h"
#include "support/GraphicsHarness.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"
#include "support/TextureFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SurfaceDraw : public RecordingRenderTest {
protected:
  void SetUp() override {
    RecordingRenderTest::SetUp();
    InitTestApp();
  }

  static bool Load(Surface& surface, const Bytes& file) {
    return surface.LoadImageFromMemory(file.data(), file.size());
  }
  static const gpu::RecordedTexture* TextureOf(const Surface& surface) {
    // Looks up the recorded texture by the surface's handle and gives null when none was recorded.
    return gpu::GetRecording()->FindTexture(surface.GetTexture());
  }
  static Bytes LevelZeroOf(const Surface& surface) {
    const gpu::RecordedTexture* texture = TextureOf(surface);
    // An empty vector stands for no texture or no levels, so a pixel-less upload compares equal to
    // Bytes().
    return texture != nullptr && !texture->levels.empty() ? texture->levels[0] : Bytes();
  }
  static void FireUnloadAndLoad() {
    // Unload first and then load, the order of a video change.
    GetDrawingState().unloadSurfaces();
    GetDrawingState().loadSurfaces();
  }
};

// Positions (x, y) and texture coordinates (u, v) of a recorded draw's vertices.
struct Corner {
  float x, y, u, v;
};
std::vector<Corner> CornersOf(const gpu::RecordedDraw& draw) {
  std::vector<Corner> corners;
  // Reads vertexCount vertices, so a quad gives its four corners in the order upper left, upper
  // right, lower left, lower right.
  for (uint32_t i = 0; i < draw.vertexCount; ++i) {
    corners.push_back({draw.Position(i).x, draw.Position(i).y, draw.TexCoord(i).x, draw.TexCoord(i).y});
  }
  return corners;
}

void ExpectCorners(const gpu::RecordedDraw& draw, const std::vector<Corner>& expected) {
  const std::vector<Corner> corners = CornersOf(draw);
  // Stopping at a size mismatch keeps the loop from indexing past either vector.
  ASSERT_EQ(corners.size(), expected.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << "vertex " << i;
    EXPECT_FLOAT_EQ(corners[i].u, expected[i].u) << "vertex " << i;
    EXPECT_FLOAT_EQ(corners[i].v, expected[i].v) << "vertex " << i;
  }
}

// Expected draw-state words. kNormalBlend equals what GetBlendState returns for blend mode 0 on a
// surface with alpha.
constexpr uint64_t kStrip = 0x000100400000000F;
constexpr uint64_t kNormalBlend = 0x6565000;

}  // namespace

TEST_F(SurfaceDraw, APictureFillsItsPartOfAPowerOfTwoTexture) {
  Surface surface;
  ASSERT_TRUE(Load(surface, WriteMvtxtr(SolidImage(100, 50, 0xFFFFFFFF), false)));
  // 100 x 50 is padded to the next powers of two, 128 x 64.
  EXPECT_EQ(surface.GetTextureWidth(), 128);
  EXPECT_EQ(surface.GetTextureHeight(), 64);
  surface.DrawAt(10, 20, 0x336699FF);
  ASSERT_EQ(Draws().size(), 1u);
  const gpu::RecordedDraw& draw = Draws()[0];
  EXPECT_EQ(draw.program, GetShaderProgram(ShaderProgram::ColoredTexture));
  EXPECT_EQ(draw.state, kStrip | kNormalBlend);
  // u runs to 100/128 = 0.78125. v starts at 1 on the top edge and falls by 50/64 to 0.21875.
  ExpectCorners(
      draw, {{10, 20, 0, 1}, {110, 20, 0.78125f, 1}, {10, 70, 0, 0.21875f}, {110, 70, 0.78125f, 0.21875f}});
  ASSERT_EQ(draw.textures.size(), 1u);
  EXPECT_EQ(draw.textures[0].texture, surface.GetTexture());
  EXPECT_EQ(draw.textures[0].flags, 0x400u) << "wrapping, smooth";
  const gpu::RecordedUniform* brightness = draw.FindUniform("u_brightness");
  ASSERT_NE(brightness, nullptr);
  EXPECT_FLOAT_EQ(brightness->value[0], 1);
  ASSERT_NE(draw.FindUniform("u_hsl"), nullptr);
}

TEST_F(SurfaceDraw, FlipsNegateTheTextureCoordinates) {
  Surface surface;
  ASSERT_TRUE(Load(surface, WriteMvtxtr(SolidImage(100, 50, 0xFFFFFFFF), false)));
  surface.DrawAt(0, 0, 0xFFFFFFFF, 0, Vec2(), true, false);
  surface.DrawAt(0, 0, 0xFFFFFFFF, 0, Vec2(), false, true);
  ASSERT_EQ(Draws().size(), 2u);
  // A horizontal flip negates u, so 0.78125 becomes -0.78125. A vertical flip mirrors v about 1,
  // so 0.21875 becomes 1.78125.
  EXPECT_FLOAT_EQ(Draws()[0].TexCoord(3).x, -0.78125f);
  EXPECT_FLOAT_EQ(Draws()[0].TexCoord(3).y, 0.21875f);
  EXPECT_FLOAT_EQ(Draws()[1].TexCoord(3).x, 0.78125f);
  EXPECT_FLOAT_EQ(Draws()[1].TexCoord(3).y, 1.78125f);
}

TEST_F(SurfaceDraw, SamplerFlagsFollowTheKindAndTheSampling) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(4, 4));
  const struct {
    TextureKind kind;
    bool smooth;
    uint32_t flags;
  } cases[] = {
      {TEXTURE_REPEATING, true, 0x400},
      {TEXTURE_REPEATING, false, 0x540},
      {TEXTURE_CLAMPED_PREMULTIPLIED, true, 0x40A},
      {TEXTURE_CLAMPED_PREMULTIPLIED, false, 0x54A},
  };
  // Each kind and sampling pair gives a fixed flags word on the last draw's texture. The surface
  // is reused, so each setting replaces the one before.
  for (const auto& c : cases) {
    surface.SetTextureKind(c.kind);
    surface.SetLinearFiltering(c.smooth);
    surface.DrawAt(0, 0);
    EXPECT_EQ(Draws().back().textures.at(0).flags, c.flags) << c.kind << " " << c.smooth;
  }
}

TEST_F(SurfaceDraw, BlendBitsNeedAlphaAndModeTwoPremultipliesTheColour) {
  Surface withAlpha;
  ASSERT_TRUE(withAlpha.CreateBlank(2, 2));
  SoftSurface rgb;
  ASSERT_TRUE(rgb.CreateBlank(2, 2, SoftSurface::TYPE_RGB));
  Surface opaque;
  ASSERT_TRUE(opaque.UploadSoftSurface(rgb, 0, true, false));
  ASSERT_FALSE(opaque.UsesAlpha());

  const struct {
    int32_t mode;
    uint64_t bits;
  } cases[] = {{0, 0x6565000}, {1, 0x2525000}, {2, 0x6262000}, {3, 0x1919000}, {4, 0x6969000}, {5, 0}};
  for (const auto& c : cases) {
    withAlpha.SetBlendMode(static_cast<BlendMode>(c.mode));
    opaque.SetBlendMode(static_cast<BlendMode>(c.mode));
    // GetBlendState takes the colour by reference. Only mode 2 changes it, scaling 0x80, 0xFF and
    // 0x40 by alpha 0x80 to 0x40, 0x80 and 0x20. A surface without alpha gets no blend bits in any
    // mode, but its colour is still premultiplied.
    PackedColor color = 0x80FF4080;
    EXPECT_EQ(withAlpha.GetBlendState(color), c.bits) << c.mode;
    PackedColor opaqueColor = 0x80FF4080;
    EXPECT_EQ(opaque.GetBlendState(opaqueColor), 0u) << c.mode;
    const PackedColor expected = c.mode == BLEND_PREMULTIPLIED ? 0x40802080 : 0x80FF4080;
    EXPECT_EQ(color, expected) << c.mode;
    EXPECT_EQ(opaqueColor, expected) << c.mode << ", also without alpha";
  }
}

TEST_F(SurfaceDraw, AClampedSurfacePremultipliesAlphaFiles) {
  const struct {
    const char* what;
    TextureKind kind;
    int32_t channels;
    BlendMode blend;
    Bytes texel;
  } cases[] = {
      {"repeating, alpha", TEXTURE_REPEATING, 4, BLEND_NORMAL, {200, 100, 50, 128}},
      {"clamped, alpha", TEXTURE_CLAMPED_PREMULTIPLIED, 4, BLEND_PREMULTIPLIED, {100, 50, 25, 128}},
      {"clamped, no alpha", TEXTURE_CLAMPED_PREMULTIPLIED, 3, BLEND_NORMAL, {200, 100, 50}},
  };
  for (const auto& c : cases) {
    Surface surface;
    surface.SetTextureKind(c.kind);
    // A clamped kind set before an alpha file loads premultiplies the texel, so 200 becomes 100 at
    // alpha 128, and switches the blend mode. A file without alpha keeps its texel and the normal
    // blend.
    ASSERT_TRUE(Load(surface, WriteMvtxtr(SolidImage(1, 1, 0xC8643280, c.channels), false))) << c.what;
    EXPECT_EQ(surface.GetBlendMode(), c.blend) << c.what;
    EXPECT_EQ(LevelZeroOf(surface), c.texel) << c.what;
  }
}

TEST_F(SurfaceDraw, EveryPixelFormatBecomesAnUploadableTexture) {
  const struct {
    const char* what;
    Bytes file;
    gpu::TextureFormat format;
    Bytes texels;
  } cases[] = {
      {"8-bit RGBA",
       OneLevelTextureFile(1, 1, MVTXTR_FORMAT_8BIT, true, {1, 2, 3, 4}),
       gpu::TextureFormat::RGBA8,
       {1, 2, 3, 4}},
      {"8-bit RGB",
       OneLevelTextureFile(1, 1, MVTXTR_FORMAT_8BIT, false, {1, 2, 3}),
       gpu::TextureFormat::RGB8,
       {1, 2, 3}},
      {"an unknown format reads as 8-bit",
       OneLevelTextureFile(1, 1, 1234, true, {1, 2, 3, 4}),
       gpu::TextureFormat::RGBA8,
       {1, 2, 3, 4}},
      {"4-bit channels, expanded",
       OneLevelTextureFile(2, 1, MVTXTR_FORMAT_4444, true, {0x8F, 0xF0, 0x21, 0x43}),
       gpu::TextureFormat::RGBA8,
       {255, 0, 136, 255, 68, 51, 34, 17}},
      {"raw RGB of the JPEG format, normalised",
       OneLevelTextureFile(1, 1, MVTXTR_FORMAT_JPEG, false, {7, 8, 9}),
       gpu::TextureFormat::RGB8,
       {7, 8, 9}},
      {"PVRTC, left empty",
       OneLevelTextureFile(8, 8, MVTXTR_FORMAT_PVRTC_RGBA4, true, Bytes(32, 0)),
       gpu::TextureFormat::PTC14A,
       {}},
  };
  // An unknown format number reads as 8-bit, and a JPEG-format level holding 7, 8, 9 uploads those
  // bytes as RGB. A 4444 pair such as 0x21, 0x43 reads as 0x4321, whose nibbles times 17 give 68,
  // 51, 34, 17. PVRTC keeps its own format and records no level 0 bytes.
  for (const auto& c : cases) {
    Surface surface;
    ASSERT_TRUE(Load(surface, c.file)) << c.what;
    const gpu::RecordedTexture* texture = TextureOf(surface);
    ASSERT_NE(texture, nullptr) << c.what;
    EXPECT_EQ(texture->format, c.format) << c.what;
    EXPECT_EQ(LevelZeroOf(surface), c.texels) << c.what;
  }
}

TEST_F(SurfaceDraw, MipLevelsAreUploadedAndCounted) {
  const int32_t before = GetDrawingState().textureBytes;
  Surface surface;
  // 3 x 2 becomes a 4 x 2 texture with levels of 4 x 2, 2 x 1 and 1 x 1 at 4 bytes a texel, so 32
  // + 8 + 4 = 44 bytes are counted.
  ASSERT_TRUE(Load(surface, WriteMvtxtr(SolidImage(3, 2, 0x40404040), true)));
  EXPECT_EQ(surface.GetMipLevelCount(), 3);
  const gpu::RecordedTexture* texture = TextureOf(surface);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->levels.size(), 3u);
  // Level 2 averages in the zero padding, and three quarters of 64 is 48.
  EXPECT_EQ(texture->levels[2], (Bytes{48, 48, 48, 48})) << "the 1 x 1 level, a quarter of it padding";
  EXPECT_EQ(surface.GetCountedBytes(), 32 + 8 + 4);
  EXPECT_EQ(GetDrawingState().textureBytes, before + 44);
  surface.ReleaseTexture();
  EXPECT_EQ(GetDrawingState().textureBytes, before);
  {
    Surface blank;
    // A 3 x 3 blank is a 4 x 4 RGBA texture of 64 bytes, counted until the surface is destroyed.
    ASSERT_TRUE(blank.CreateBlank(3, 3));
    EXPECT_EQ(GetDrawingState().textureBytes, before + 64);
  }
  EXPECT_EQ(GetDrawingState().textureBytes, before);
}

TEST_F(SurfaceDraw, MappedDrawsAreCulledAboveAndBelowTheViewAndWhenTransparent) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(8, 8));
  const Rect src(0, 0, 8, 8);
  const struct {
    const char* what;
    Rect dst;
    PackedColor color;
    size_t draws;
  } cases[] = {
      {"above the view", Rect(0, -9, 8, -0.5f), 0xFFFFFFFF, 0},
      {"below the view", Rect(0, 480.5f, 8, 490), 0xFFFFFFFF, 0},
      {"transparent", Rect(0, 0, 8, 8), 0xFFFFFF00, 0},
      {"its top on the view's lower edge", Rect(0, 480, 8, 490), 0xFFFFFFFF, 1},
      {"left of the view: no horizontal culling", Rect(-100, 0, -90, 8), 0xFFFFFFFF, 1},
  };
  // Culling is vertical against a view whose lower edge is 480. A destination ending above 0 or
  // starting below 480 is skipped, while one starting exactly at 480 is drawn, and so is one
  // wholly left of the view. An alpha of 0 also skips the draw.
  for (const auto& c : cases) {
    const size_t before = Draws().size();
    surface.DrawRectMapped(c.dst, src, c.color);
    EXPECT_EQ(Draws().size() - before, c.draws) << c.what;
  }
  const size_t before = Draws().size();
  surface.DrawAt(0, 0, 0xFFFFFF00);
  EXPECT_EQ(Draws().size() - before, 1u) << "DrawAt tests no alpha";
}

TEST_F(SurfaceDraw, MappedDrawsTakeTheSourceCornersAndMayBeFlipped) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(64, 64));
  surface.DrawRectMapped(Rect(10, 10, 42, 42), Rect(0, 0, 32, 32));
  surface.DrawRectMapped(Rect(10, 10, 42, 42), Rect(0, 0, 32, 32), 0xFFFFFFFF, 0, Vec2(), true, true);
  ASSERT_EQ(Draws().size(), 2u);
  // Source 0 to 32 of a 64-wide texture gives u 0 to 0.5 and v 1 to 0.5. Flipping both ways
  // negates every u and v.
  ExpectCorners(Draws()[0], {{10, 10, 0, 1}, {42, 10, 0.5f, 1}, {10, 42, 0, 0.5f}, {42, 42, 0.5f, 0.5f}});
  ExpectCorners(Draws()[1],
                {{10, 10, 0, -1}, {42, 10, -0.5f, -1}, {10, 42, 0, -0.5f}, {42, 42, -0.5f, -0.5f}});
}

TEST_F(SurfaceDraw, PixelSnappingRoundsPositionsUp) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(4, 4));
  SetPixelSnapping(true);
  // Snapping raises each coordinate to the next whole number: 10.2 to 11, 5.5 to 6, 1.1 to 2 and
  // 3.01 to 4, while 4 stays 4.
  surface.DrawAt(10.2f, 5.5f);
  surface.DrawRectMapped(Rect(1.1f, 2.5f, 3.01f, 4), Rect(0, 0, 4, 4));
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].Position(0).x, 11);
  EXPECT_EQ(Draws()[0].Position(0).y, 6);
  EXPECT_EQ(Draws()[1].Position(0).x, 2);
  EXPECT_EQ(Draws()[1].Position(0).y, 3);
  EXPECT_EQ(Draws()[1].Position(3).x, 4);
  EXPECT_EQ(Draws()[1].Position(3).y, 4);
}

TEST_F(SurfaceDraw, AnImmediateDrawFlushesTheGlobalBatcherFirst) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(4, 4));
  // The queued quad reaches the device before the immediate draw, so draw 0 uses the batcher's
  // vertex-coloured program and the batcher ends empty.
  GetGlobalBatcher().AddTexturedQuad(&surface, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), 0xFFFFFFFF);
  surface.DrawAt(10, 10);
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].program, GetShaderProgram(ShaderProgram::VertexColoredTexture));
  EXPECT_EQ(Draws()[1].program, GetShaderProgram(ShaderProgram::ColoredTexture));
  EXPECT_TRUE(GetGlobalBatcher().GetBatches().empty());
}

TEST_F(SurfaceDraw, ScaledDrawsGoToTheBatcherOrAreDrawnAtOnce) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(10, 10));
  RenderBatcher batcher;
  // Scale 2 makes the 10 x 10 picture 20 x 20, centred on (50, 50), so it spans 40 to 60, and the
  // batched quad adds six vertices.
  surface.DrawScaled(50, 50, Vec2(2, 2), ALIGNMENT_CENTER, 0xFFFFFFFF, 0, Vec2(), &batcher, false, false);
  ASSERT_EQ(batcher.GetVertices().size(), 6u);
  EXPECT_EQ(batcher.GetVertices()[0].x, 40);
  EXPECT_EQ(batcher.GetVertices()[2].y, 60);
  EXPECT_TRUE(Draws().empty());

  // With no batcher the turned draw goes straight to the device. The texture is 16 wide, so u ends
  // at 10/16 = 0.625 and v at 1 - 0.625 = 0.375.
  DrawSurfaceScaled(surface, 50, 50, Vec2(2, 2), ALIGNMENT_CENTER, 0xFFFFFFFF, 90, nullptr, false, false);
  ASSERT_EQ(Draws().size(), 1u);
  ExpectCorners(Draws()[0],
                {{40, 40, 0, 1}, {60, 40, 0.625f, 1}, {40, 60, 0, 0.375f}, {60, 60, 0.625f, 0.375f}});
  // Turned about (50, 50), which stays where it is.
  const Vec3 centre = Mat4::TransformPoint(Draws()[0].model, Vec3(50, 50, 0));
  EXPECT_NEAR(centre.x, 50, 1e-4);
  EXPECT_NEAR(centre.y, 50, 1e-4);
}

TEST_F(SurfaceDraw, ASubRectangleFlipsBySwappingItsSourceEdges) {
  Surface surface;
  ASSERT_TRUE(surface.CreateBlank(16, 16));
  // Source x 2 to 6 and y 4 to 8 of 16 give u 0.125 to 0.375 and v 0.75 to 0.5. The horizontal
  // flip swaps the u edges, so the left corners take 0.375.
  surface.DrawSubRectScaled(0, 0, Rect(2, 4, 6, 8), Vec2(1, 1), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, true, false,
                            nullptr);
  surface.DrawSubRectScaled(0, 0, Rect(2, 4, 6, 8), Vec2(0, 0), ALIGNMENT_UPPER_LEFT, 0xFFFFFFFF, false,
                            false, nullptr);
  ASSERT_EQ(Draws().size(), 1u) << "a scale of (0, 0) draws nothing";
  ExpectCorners(Draws()[0],
                {{0, 0, 0.375f, 0.75f}, {4, 0, 0.125f, 0.75f}, {0, 4, 0.375f, 0.5f}, {4, 4, 0.125f, 0.5f}});
}

TEST_F(SurfaceDraw, ASoftSurfaceSmallerThanItsTextureLandsInTheLowerLeftCorner) {
  SoftSurface soft;
  ASSERT_TRUE(soft.CreateBlank(3, 3, SoftSurface::TYPE_RGB));
  for (int i = 0; i < 27; ++i) {
    soft.GetPixels()[i] = static_cast<uint8_t>(i + 1);
  }
  Surface surface;
  // The 3 x 3 soft surface becomes a 4 x 4 RGB texture of 48 bytes and counts as a blank surface.
  ASSERT_TRUE(surface.UploadSoftSurface(soft, 0, true, false));
  EXPECT_EQ(TextureOf(surface)->format, gpu::TextureFormat::RGB8);
  EXPECT_FALSE(surface.UsesAlpha());
  EXPECT_EQ(surface.GetSource(), SURFACE_SOURCE_BLANK);
  EXPECT_EQ(surface.GetCountedBytes(), 4 * 4 * 3);
  // Texture rows bottom-up: one padding row, then the three soft rows, each with a padding pixel.
  Bytes expected(12, 0);
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 9; ++i) {
      expected.push_back(static_cast<uint8_t>(row * 9 + i + 1));
    }
    expected.insert(expected.end(), 3, 0);
  }
  EXPECT_EQ(LevelZeroOf(surface), expected);

  SoftSurface empty;
  LogCapture log;
  EXPECT_FALSE(surface.UploadSoftSurface(empty, 0, true, false));
  EXPECT_TRUE(log.Contains("Surface: the soft surface holds no pixels to upload"));
}

TEST_F(SurfaceDraw, UnreadableDataIsRefused) {
  const struct {
    const char* what;
    Bytes data;
    std::vector<std::string> lines;
  } cases[] = {
      {"no bytes", {}, {"Surface: the image data is empty"}},
      {"bytes up to \"PNG\"", {'P', 'N', 'G', 1}, {"ERROR: Surface: Unknown file type"}},
      {"bytes above \"PNG\"", {'Z', 'Z', 'Z'}, {"ERROR: Surface: Unknown file type"}},
      {"a PNG signature alone",
       {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
       {"ERROR: Surface: Unknown file type"}},
      {"JPEG bytes", {0xFF, 0xD8, 0xFF}, {"ERROR: Can't open .jpg files", "(Failed to load jpg)"}},
      {"a JPEG level",
       OneLevelTextureFile(1, 1, MVTXTR_FORMAT_JPEG, false, {0xFF, 0xD8, 0}),
       {"(Failed to load image inside of mvtex)"}},
      {"a cut texture file", {'M', 'V', 'T', 'X', 'T', 'R'}, {"MVTXTR: the header is cut short"}},
  };
  // Empty data, data of no recognised type (even a bare PNG signature), failed JPEG data and a
  // texture file cut inside its header each fail with their own log lines. A fresh surface for
  // each case shows that a failure leaves no texture.
  for (const auto& c : cases) {
    Surface surface;
    LogCapture log;
    EXPECT_FALSE(Load(surface, c.data)) << c.what;
    EXPECT_FALSE(surface.HasTexture()) << c.what;
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(log.Contains(line)) << c.what << ": " << line;
    }
  }
}

TEST_F(SurfaceDraw, FilesLoadByNamePackedOrNotAndAnEmptyNameOnlyReleases) {
  const FixtureFile plain(FixturePath("plain.mvtex"), WriteMvtxtr(SolidImage(2, 2, 0xFF0000FF), false));
  // The same kind of picture is wrapped by WriteMvpack, so loading by name must also unwrap it.
  const FixtureFile packed(FixturePath("packed.mvtex"),
                           WriteMvpack(WriteMvtxtr(SolidImage(3, 1, 0x00FF00FF), false)));
  Surface surface;
  ASSERT_TRUE(surface.LoadImageFile(plain.Path(), false));
  EXPECT_EQ(surface.GetSource(), SURFACE_SOURCE_FILE);
  EXPECT_EQ(surface.GetFileName(), plain.Path());
  ASSERT_TRUE(surface.LoadImageFile(packed.Path(), false));
  EXPECT_EQ(surface.GetImageWidth(), 3);

  // An empty name succeeds without loading anything and leaves the surface without a texture.
  EXPECT_TRUE(surface.LoadImageFile("", false));
  EXPECT_FALSE(surface.HasTexture());

  LogCapture log;
  EXPECT_FALSE(surface.LoadImageFile(FixturePath("missing.mvtex"), false));
  EXPECT_TRUE(log.Contains("Couldn't load surface " + FixturePath("missing.mvtex")));
}

TEST_F(SurfaceDraw, TexturesAreReleasedAndRestoredAroundAVideoChange) {
  const FixtureFile picture(FixturePath("restored.mvtex"), WriteMvtxtr(SolidImage(2, 2, 0x0000FFFF), false));
  Surface blank;
  ASSERT_TRUE(blank.CreateBlank(3, 3));
  Surface fromFile;
  ASSERT_TRUE(fromFile.LoadImageFile(picture.Path(), false));
  const Bytes file = WriteMvtxtr(SolidImage(2, 2, 0x0000FFFF), false);
  Surface fromMemory;
  ASSERT_TRUE(Load(fromMemory, file));

  // Unloading releases every surface's texture and brings the drawing state's byte count to zero.
  GetDrawingState().unloadSurfaces();
  EXPECT_FALSE(blank.HasTexture());
  EXPECT_FALSE(fromFile.HasTexture());
  EXPECT_FALSE(fromMemory.HasTexture());
  EXPECT_EQ(GetDrawingState().textureBytes, 0);

  GetDrawingState().loadSurfaces();
  ASSERT_TRUE(blank.HasTexture()) << "blank surfaces are made again";
  // The remade 3 x 3 blank is 4 x 4 RGBA zeros.
  EXPECT_EQ(LevelZeroOf(blank), Bytes(4 * 4 * 4, 0));
  EXPECT_FALSE(fromFile.HasTexture()) << "file surfaces reload when next drawn";
  fromFile.DrawAt(0, 0);
  ASSERT_TRUE(fromFile.HasTexture());
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].textures.at(0).texture, fromFile.GetTexture());
  // The reloaded level 0 equals a freshly written copy of the file from byte 124 on.
  EXPECT_EQ(LevelZeroOf(fromFile), Bytes(file.begin() + 124, file.end()));
  fromMemory.DrawAt(0, 0);
  EXPECT_FALSE(fromMemory.HasTexture()) << "a surface filled from memory waits for its owner";
  // The draw of the memory-filled surface recorded nothing.
  EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(SurfaceDraw, AFileThatFailsToReloadIsTriedOncePerVideoChange) {
  Surface surface;
  {
    // The fixture file lives only inside this block, and the rest of the test expects loading it
    // by name to fail.
    const FixtureFile picture(FixturePath("vanishing.mvtex"),
                              WriteMvtxtr(SolidImage(2, 2, 0xFFFFFFFF), false));
    ASSERT_TRUE(surface.LoadImageFile(picture.Path(), false));
  }
  const std::string missing = "Couldn't load surface " + FixturePath("vanishing.mvtex");
  // Counts the log lines equal to the reload failure message.
  const auto attempts = [&](const LogCapture& log) {
    return std::count(log.Lines().begin(), log.Lines().end(), missing);
  };
  LogCapture log;
  FireUnloadAndLoad();
  surface.DrawAt(0, 0);
  surface.DrawAt(0, 0);
  // Two immediate draws and a batched quad submitted through the global batcher cause just one
  // reload attempt and record no draw.
  GetGlobalBatcher().AddTexturedQuad(&surface, Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), 0xFFFFFFFF);
  GetGlobalBatcher().SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
  EXPECT_EQ(attempts(log), 1);
  EXPECT_TRUE(Draws().empty());

  FireUnloadAndLoad();
  surface.DrawAt(0, 0);
  surface.DrawAt(0, 0);
  EXPECT_EQ(attempts(log), 2) << "the next video change allows one more attempt";
}
