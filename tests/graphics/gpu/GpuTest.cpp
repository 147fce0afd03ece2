/*
 * Drives the GPU layer on its recording backend and checks what it records for each draw, texture
 * and uniform. The fixture starts the layer with one program made from two shader files. Each test
 * then sets per-draw state, submits through SubmitTriangle and inspects the recorded draws.
 * Further tests cover start-up and shutdown, reference counts on uniforms and shaders, texture
 * bounds, transient storage across Frame calls, index range checks and views.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/gpu/Gpu.h"
#include "graphics/gpu/RecordingBackend.h"
#include "graphics/gpu/ShaderFile.h"
#include "support/LogCapture.h"

namespace {

using gpu::RendererType;

// A 12-byte vertex of three floats, matching the corners SubmitTriangle writes.
gpu::VertexLayout PositionOnly() {
  gpu::VertexLayout layout;
  layout.Begin().Add(gpu::Attrib::Position, 3, gpu::AttribType::Float).End();
  return layout;
}

gpu::ShaderHandle MakeShader(gpu::ShaderStage stage, const std::vector<gpu::ShaderUniform>& uniforms) {
  // The shader bytes go through the same file format ParseShaderFile reads, so CreateShader sees a
  // well-formed file.
  const std::vector<uint8_t> bytes = gpu::WriteShaderFile({stage, uniforms, "void main() {}"});
  return gpu::CreateShader(gpu::Memory::Copy(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// A GPU layer on the recording backend with one program that declares u_tint (vec4),
// u_modelViewProj (mat4) and s_image (sampler).
class GpuLayer : public ::testing::Test {
protected:
  // The layer is started afresh for each test, so uniform, texture and transient state starts
  // empty.
  void SetUp() override {
    gpu::InitRecord init;
    init.type = RendererType::None;
    init.width = 320;
    init.height = 240;
    ASSERT_TRUE(gpu::Init(init));
    const gpu::ShaderHandle vertex =
        MakeShader(gpu::ShaderStage::Vertex,
                   {{"u_modelViewProj", gpu::UniformType::Mat4}, {"u_tint", gpu::UniformType::Vec4}});
    const gpu::ShaderHandle fragment =
        MakeShader(gpu::ShaderStage::Fragment,
                   {{"u_tint", gpu::UniformType::Vec4}, {"s_image", gpu::UniformType::Sampler}});
    // The true flag hands the creator's holds on both shaders to the program, so the fixture never
    // destroys them itself.
    m_program = gpu::CreateProgram(vertex, fragment, true);
    ASSERT_TRUE(m_program.IsValid());
  }

  // Submits a triangle with its corners at x = 0, 1, 2.
  void SubmitTriangle() {
    gpu::TransientVertexBuffer vertices;
    // Fails if the frame's transient storage is used up, which ends the calling test.
    ASSERT_TRUE(gpu::AllocTransientVertexBuffer(vertices, 3, PositionOnly()));
    const float corners[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    std::memcpy(vertices.data, corners, sizeof corners);
    gpu::SetVertexBuffer(vertices, 0, 3);
    gpu::Submit(0, m_program);
  }

  // Draws() is read again after each call because it holds the current frame's draws only.
  static const std::vector<gpu::RecordedDraw>& Draws() { return gpu::GetRecording()->Draws(); }

  gpu::ProgramHandle m_program;
};

}  // namespace

// Every type other than None is served by OpenGL, including the Count sentinel.
TEST(GpuInit, UnservedRendererTypesFallBackToOpenGL) {
  const struct {
    RendererType requested;
    RendererType served;
  } cases[] = {
      {RendererType::None, RendererType::None},         {RendererType::Direct3D9, RendererType::OpenGL},
      {RendererType::Direct3D11, RendererType::OpenGL}, {RendererType::Gnm, RendererType::OpenGL},
      {RendererType::OpenGLES, RendererType::OpenGL},   {RendererType::OpenGL, RendererType::OpenGL},
      {RendererType::Vulkan, RendererType::OpenGL},     {RendererType::Count, RendererType::OpenGL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gpu::ResolveRendererType(c.requested), c.served) << static_cast<int>(c.requested);
    gpu::InitRecord init;
    init.type = c.requested;
    ASSERT_TRUE(gpu::Init(init));
    EXPECT_EQ(gpu::GetRendererType(), c.served);
    EXPECT_EQ(gpu::GetCaps().rendererType, c.served);
    // Shut down on each pass, because a second Init while running is refused.
    gpu::Shutdown();
  }
  // After Shutdown the renderer type reads None again.
  EXPECT_EQ(gpu::GetRendererType(), RendererType::None);
}

TEST(GpuInit, RecordingReportsTheVendorIdItWasGivenAndRunsOnce) {
  // The vendor id has to be set before Init, because it shows up in the caps.
  gpu::SetRecordingVendorId(0x8086);
  ASSERT_TRUE(gpu::Init(gpu::InitRecord()));
  EXPECT_EQ(gpu::GetCaps().vendorId, 0x8086);
  EXPECT_GT(gpu::GetCaps().maxTextureSize, 0u);

  LogCapture log;
  // A second Init fails and logs the reason, and the first session keeps running.
  EXPECT_FALSE(gpu::Init(gpu::InitRecord()));
  EXPECT_TRUE(log.Contains("already running"));
  gpu::Shutdown();
  // Shutdown drops the recording, so GetRecording returns null until the next Init.
  EXPECT_EQ(gpu::GetRecording(), nullptr);
}

// Without Init, creation calls return invalid handles and Submit records nothing. Frame returns 0
// and the caps report vendor 0.
TEST(GpuInit, CallsWhileStoppedDoNothing) {
  EXPECT_FALSE(gpu::IsInitialized());
  EXPECT_FALSE(gpu::CreateUniform("u_color", gpu::UniformType::Vec4).IsValid());
  EXPECT_FALSE(gpu::CreateTexture2D(4, 4, false, gpu::TextureFormat::RGBA8).IsValid());
  gpu::TransientVertexBuffer vertices;
  EXPECT_FALSE(gpu::AllocTransientVertexBuffer(vertices, 3, PositionOnly()));
  gpu::Submit(0, gpu::ProgramHandle());
  EXPECT_EQ(gpu::Frame(), 0u);
  EXPECT_EQ(gpu::GetCaps().vendorId, 0);
}

TEST_F(GpuLayer, SubmitRecordsTheDrawAndThenForgetsItsSettings) {
  // These settings apply to the next Submit only; the second triangle checks that they were reset.
  gpu::SetState(gpu::kStateWriteRgb | gpu::kStatePtTriStrip);
  gpu::SetScissor(1, 2, 3, 4);
  gpu::SetStencil(gpu::kStencilTestEqual | gpu::StencilFuncRef(1), gpu::kStencilNone);
  gpu::SetTransform(Mat4::Translation(5, 6, 0));
  SubmitTriangle();
  SubmitTriangle();

  ASSERT_EQ(Draws().size(), 2u);
  const gpu::RecordedDraw& first = Draws()[0];
  EXPECT_EQ(first.program, m_program);
  EXPECT_EQ(first.state, gpu::kStateWriteRgb | gpu::kStatePtTriStrip);
  EXPECT_TRUE(first.hasScissor);
  EXPECT_EQ(first.scissor, (std::array<uint16_t, 4>{1, 2, 3, 4}));
  // StencilFuncRef(1) puts the reference 1 in the low bits, so the recorded word is the equal test
  // ORed with 1.
  EXPECT_EQ(first.stencilFront, gpu::kStencilTestEqual | 1u);
  // Element 12 holds the x translation, so 5 shows the transform reached the draw.
  EXPECT_EQ(first.model[12], 5);
  ASSERT_EQ(first.vertexCount, 3u);
  // The third corner was written with x = 2, so the recorded vertices are the ones copied in.
  EXPECT_EQ(first.Position(2).x, 2);
  EXPECT_TRUE(first.indices.empty());

  const gpu::RecordedDraw& second = Draws()[1];
  // After a Submit the state is back to default, scissor off, stencil none and an identity
  // transform.
  EXPECT_EQ(second.state, gpu::kStateDefault);
  EXPECT_FALSE(second.hasScissor);
  EXPECT_EQ(second.stencilFront, gpu::kStencilNone);
  EXPECT_EQ(second.model[12], 0);
  EXPECT_TRUE(second.textures.empty());
}

TEST_F(GpuLayer, DrawsWithoutVerticesOrWithAnInvalidProgramAreDropped) {
  // Submit without a vertex buffer records nothing, and neither does one with a default, invalid
  // program.
  gpu::Submit(0, m_program);  // no vertices set
  gpu::TransientVertexBuffer vertices;
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(vertices, 3, PositionOnly()));
  gpu::SetVertexBuffer(vertices, 0, 3);
  gpu::Submit(0, gpu::ProgramHandle());
  EXPECT_TRUE(Draws().empty());
}

TEST_F(GpuLayer, UniformValuesPersistAndOnlyTheProgramsOwnAreRecorded) {
  const gpu::UniformHandle tint = gpu::CreateUniform("u_tint", gpu::UniformType::Vec4);
  const gpu::UniformHandle other = gpu::CreateUniform("u_other", gpu::UniformType::Vec4);
  const float red[4] = {1, 0, 0, 1};
  // u_other is not declared by the fixture's program, so its value must be filtered out at record
  // time.
  gpu::SetUniform(tint, red);
  gpu::SetUniform(other, red);
  SubmitTriangle();
  SubmitTriangle();

  // Both draws carry u_tint, so a uniform value stays set across submits, unlike the per-draw
  // state.
  for (const gpu::RecordedDraw& draw : Draws()) {
    const gpu::RecordedUniform* recorded = draw.FindUniform("u_tint");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->value[0], 1);
    EXPECT_EQ(recorded->value[3], 1);
    EXPECT_EQ(draw.FindUniform("u_other"), nullptr);
    EXPECT_EQ(draw.FindUniform("u_modelViewProj"), nullptr);  // filled by the layer, not recorded
  }
}

TEST_F(GpuLayer, UniformNamesAreSharedPerType) {
  const gpu::UniformHandle first = gpu::CreateUniform("u_tint", gpu::UniformType::Vec4);
  // The same name and type give back the same handle and add a reference; a different type gives
  // an invalid handle.
  EXPECT_EQ(gpu::CreateUniform("u_tint", gpu::UniformType::Vec4), first);
  LogCapture log;
  EXPECT_FALSE(gpu::CreateUniform("u_tint", gpu::UniformType::Mat4).IsValid());
  EXPECT_TRUE(log.Contains("u_tint exists with another type"));

  // One destroy per create: the name stays usable until the last one.
  gpu::DestroyUniform(first);
  // Two creates took two references, so after one destroy the name is still recorded.
  SubmitTriangle();
  EXPECT_NE(Draws().back().FindUniform("u_tint"), nullptr);
  gpu::DestroyUniform(first);
  SubmitTriangle();
  // The second destroy releases the last reference, and the uniform is gone from later draws.
  EXPECT_EQ(Draws().back().FindUniform("u_tint"), nullptr);
}

TEST_F(GpuLayer, ShadersLiveWhileTheirCreatorOrAProgramHoldsThem) {
  const gpu::ShaderHandle vertex = MakeShader(gpu::ShaderStage::Vertex, {});
  const gpu::ShaderHandle fragment = MakeShader(gpu::ShaderStage::Fragment, {});
  // The borrowing program (false) takes no hold on its shaders; the owning one (true) takes over
  // the creator's.
  const gpu::ProgramHandle borrowing = gpu::CreateProgram(vertex, fragment, false);
  const gpu::ProgramHandle owning = gpu::CreateProgram(vertex, fragment, true);
  ASSERT_TRUE(borrowing.IsValid() && owning.IsValid());

  LogCapture log;
  gpu::DestroyProgram(owning);  // takes the creator's hold, but the other program still uses them
  gpu::DestroyProgram(borrowing);
  // Both programs are destroyed without touching a dead shader, so each shader was released
  // exactly once.
  EXPECT_FALSE(log.Contains("not alive"));
  gpu::DestroyShader(vertex);
  // The owning program's destruction released the creator's hold, so the shader is already gone.
  EXPECT_TRUE(log.Contains("not alive"));

  const gpu::ShaderHandle kept = MakeShader(gpu::ShaderStage::Vertex, {});
  const gpu::ShaderHandle keptToo = MakeShader(gpu::ShaderStage::Fragment, {});
  // A borrowing program released on its own leaves its shaders alive for their creator to destroy.
  gpu::DestroyProgram(gpu::CreateProgram(kept, keptToo, false));
  LogCapture later;
  gpu::DestroyShader(kept);
  gpu::DestroyShader(keptToo);
  EXPECT_FALSE(later.Contains("not alive"));
}

TEST_F(GpuLayer, ProgramsNeedShadersOfTheRightStagesAndAgreeingUniforms) {
  const gpu::ShaderHandle vertex = MakeShader(gpu::ShaderStage::Vertex, {{"u_x", gpu::UniformType::Vec4}});
  const gpu::ShaderHandle fragment =
      MakeShader(gpu::ShaderStage::Fragment, {{"u_x", gpu::UniformType::Mat4}});
  LogCapture log;
  // Shaders passed in the wrong stage order are refused.
  EXPECT_FALSE(gpu::CreateProgram(fragment, vertex, false).IsValid());
  // u_x is a vec4 in one stage and a mat4 in the other, so the pair is refused and the clash is
  // logged.
  EXPECT_FALSE(gpu::CreateProgram(vertex, fragment, false).IsValid());
  EXPECT_TRUE(log.Contains("u_x has two types"));
  EXPECT_FALSE(gpu::CreateProgram(vertex, gpu::ShaderHandle(), false).IsValid());

  const std::vector<uint8_t> garbage = {'M', 'V'};
  // Two bytes of header are not a shader file, and an empty Memory is refused as well.
  EXPECT_FALSE(gpu::CreateShader(gpu::Memory::Copy(garbage.data(), 2)).IsValid());
  EXPECT_FALSE(gpu::CreateShader(gpu::Memory()).IsValid());
}

TEST_F(GpuLayer, TexturesKeepTheirContentsAndBindings) {
  const uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const gpu::TextureHandle texture =
      gpu::CreateTexture2D(2, 2, false, gpu::TextureFormat::RGBA8, gpu::Memory::Copy(pixels, sizeof pixels));
  ASSERT_TRUE(texture.IsValid());
  const gpu::RecordedTexture* recorded = gpu::GetRecording()->FindTexture(texture);
  ASSERT_NE(recorded, nullptr);
  ASSERT_EQ(recorded->levels.size(), 1u);
  // The single level holds the pixels exactly as given, 2 × 2 × 4 = 16 bytes.
  EXPECT_EQ(recorded->levels[0], std::vector<uint8_t>(pixels, pixels + sizeof pixels));

  const gpu::UniformHandle sampler = gpu::CreateUniform("s_image", gpu::UniformType::Sampler);
  gpu::SetTexture(0, sampler, texture, gpu::kSamplerPoint);
  SubmitTriangle();
  // Each bound texture records its stage texture, its sampler uniform and its flags.
  ASSERT_EQ(Draws()[0].textures.size(), 1u);
  EXPECT_EQ(Draws()[0].textures[0].texture, texture);
  EXPECT_EQ(Draws()[0].textures[0].sampler, sampler);
  EXPECT_EQ(Draws()[0].textures[0].flags, gpu::kSamplerPoint);

  gpu::DestroyTexture(texture);
  // Destroying the texture removes it from the recording.
  EXPECT_EQ(gpu::GetRecording()->FindTexture(texture), nullptr);
}

TEST_F(GpuLayer, TextureUpdatesStayInsideTheLevel) {
  const gpu::TextureHandle texture = gpu::CreateTexture2D(4, 2, true, gpu::TextureFormat::RGB8);
  const gpu::RecordedTexture& recorded = *gpu::GetRecording()->FindTexture(texture);
  // The mip chain halves each side down to 1 × 1, so 4 × 2 gives three levels, and level 1 is 2 ×
  // 1 × 3 = 6 bytes.
  ASSERT_EQ(recorded.levels.size(), 3u);  // 4x2, 2x1, 1x1
  EXPECT_EQ(recorded.levels[1].size(), 2u * 1 * 3);

  // Rows 2 pixels wide given 8 bytes apart: the padding is not copied.
  const uint8_t rows[] = {1, 1, 1, 2, 2, 2, 0xEE, 0xEE, 3, 3, 3, 4, 4, 4};
  // With a pitch of 8, row 0 is bytes 0–5, the two 0xEE bytes are skipped, and row 1 is bytes
  // 8–13. The last row needs no padding, so 14 bytes are enough.
  EXPECT_TRUE(gpu::UpdateTexture2D(texture, 0, 2, 0, 2, 2, gpu::Memory::Copy(rows, sizeof rows), 8));
  // Level 0 rows are 4 × 3 = 12 bytes, and column 2 starts at byte 6 of each row.
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2,
                                         0, 0, 0, 0, 0, 0, 3, 3, 3, 4, 4, 4};
  EXPECT_EQ(recorded.levels[0], expected);

  const uint8_t pixel[3] = {9, 9, 9};
  const struct {
    uint8_t mip;
    uint16_t x, y, width, height;
    uint32_t bytes;
    uint32_t pitch;
  } rejected[] = {
      {0, 4, 0, 1, 1, 3, 0},  // starts right of the level
      {0, 3, 0, 2, 1, 6, 0},  // reaches past its right edge
      {0, 0, 2, 1, 1, 3, 0},  // below its last row
      {1, 0, 1, 1, 1, 3, 0},  // level 1 has one row
      {3, 0, 0, 1, 1, 3, 0},  // no level 3
      {0, 0, 0, 1, 2, 5, 0},  // two rows need 6 bytes
      {0, 0, 0, 2, 1, 6, 5},  // a pitch shorter than a row
      {0, 0, 0, 0, 1, 3, 0},  // empty rectangle
  };
  // A pitch of 0 means rows packed end to end, which is why the 2 × 1 row of 6 bytes fails against
  // a pitch of 5.
  LogCapture log;
  for (const auto& r : rejected) {
    std::vector<uint8_t> bytes(r.bytes, 9);
    EXPECT_FALSE(gpu::UpdateTexture2D(texture, r.mip, r.x, r.y, r.width, r.height,
                                      gpu::Memory::Copy(bytes.data(), r.bytes), r.pitch))
        << int{r.mip} << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  EXPECT_TRUE(log.Contains("rejected"));
  // None of the refused updates changed a byte of level 0.
  EXPECT_EQ(recorded.levels[0], expected);
  // Level 2 is 1 × 1, so one 3-byte RGB8 pixel fills it.
  EXPECT_TRUE(gpu::UpdateTexture2D(texture, 2, 0, 0, 1, 1, gpu::Memory::Copy(pixel, 3)));
  EXPECT_EQ(recorded.levels[2], std::vector<uint8_t>(pixel, pixel + 3));
}

TEST_F(GpuLayer, TextureCreationChecksSizeFormatAndInitialData) {
  EXPECT_FALSE(gpu::CreateTexture2D(0, 4, false, gpu::TextureFormat::RGBA8).IsValid());
  // 65535 is over the size the layer accepts, and format 99 is not a known format.
  EXPECT_FALSE(gpu::CreateTexture2D(65535, 4, false, gpu::TextureFormat::RGBA8).IsValid());
  EXPECT_FALSE(gpu::CreateTexture2D(4, 4, false, static_cast<gpu::TextureFormat>(99)).IsValid());

  // Compressed formats are created empty and take no pixels.
  const gpu::TextureHandle compressed = gpu::CreateTexture2D(8, 8, false, gpu::TextureFormat::PTC14A);
  ASSERT_TRUE(compressed.IsValid());
  // The compressed texture has no level storage, so a later update has nowhere to write.
  EXPECT_TRUE(gpu::GetRecording()->FindTexture(compressed)->levels.empty());
  const uint8_t block[32] = {};
  EXPECT_FALSE(gpu::UpdateTexture2D(compressed, 0, 0, 0, 8, 8, gpu::Memory::Copy(block, sizeof block)));

  // Initial data runs level by level; a level the data ends inside stays zero.
  const uint8_t chain[2 * 2 * 4 + 2] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8};
  LogCapture log;
  const gpu::TextureHandle mipped =
      gpu::CreateTexture2D(2, 2, true, gpu::TextureFormat::RGBA8, gpu::Memory::Copy(chain, sizeof chain));
  const gpu::RecordedTexture& levels = *gpu::GetRecording()->FindTexture(mipped);
  EXPECT_EQ(levels.levels[0], std::vector<uint8_t>(16, 7));
  EXPECT_EQ(levels.levels[1], std::vector<uint8_t>(4, 0));
  EXPECT_TRUE(log.Contains("end inside level 1"));
}

TEST_F(GpuLayer, TransientStorageLastsOneFrame) {
  const gpu::VertexLayout layout = PositionOnly();
  const uint32_t capacity = gpu::GetAvailTransientVertexBuffer(UINT32_MAX, layout);
  // The count is how many 12-byte vertices fit in the whole transient area.
  EXPECT_EQ(capacity, gpu::kTransientVertexBytes / layout.GetStride());

  gpu::TransientVertexBuffer early;
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(early, 3, layout));
  gpu::TransientVertexBuffer all;
  LogCapture log;
  // After three vertices are taken, the full capacity no longer fits, and the output data is left
  // null.
  EXPECT_FALSE(gpu::AllocTransientVertexBuffer(all, capacity, layout));
  EXPECT_EQ(all.data, nullptr);
  EXPECT_TRUE(log.Contains("used up"));

  // Last frame's buffer is refused once its storage has been handed out again.
  EXPECT_EQ(gpu::Frame(), 1u);
  // Frame returned 1, so early belongs to frame 0 and is refused when submitted now.
  gpu::SetVertexBuffer(early, 0, 3);
  gpu::Submit(0, m_program);
  EXPECT_TRUE(Draws().empty());
  EXPECT_TRUE(log.Contains("not a transient buffer of this frame"));
  // The new frame starts with the whole transient area free again.
  EXPECT_EQ(gpu::GetAvailTransientVertexBuffer(UINT32_MAX, layout), capacity);
}

TEST_F(GpuLayer, DrawsOfThePreviousFrameKeepTheirVertices) {
  SubmitTriangle();
  gpu::Frame();
  // This allocation gets the same storage the previous frame's triangle used, and zeroing it
  // overwrites those corners.
  gpu::TransientVertexBuffer next;  // the first room of the new frame
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(next, 3, PositionOnly()));
  std::memset(next.data, 0, next.size);
  gpu::SetVertexBuffer(next, 0, 3);
  gpu::Submit(0, m_program);

  const std::vector<gpu::RecordedDraw>& previous = gpu::GetRecording()->PreviousFrameDraws();
  ASSERT_EQ(previous.size(), 1u);
  // The previous frame's draw still reads x = 2, so a draw keeps its own copy of its vertices.
  EXPECT_EQ(previous[0].Position(2).x, 2);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].Position(2).x, 0);
}

TEST_F(GpuLayer, IndexedDrawsKeepTheirIndicesInsideTheVertices) {
  gpu::TransientVertexBuffer vertices;
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(vertices, 4, PositionOnly()));
  std::memset(vertices.data, 0, vertices.size);
  gpu::TransientIndexBuffer indices;
  ASSERT_TRUE(gpu::AllocTransientIndexBuffer(indices, 6));
  const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
  std::memcpy(indices.data, quad, sizeof quad);

  gpu::SetVertexBuffer(vertices, 0, 4);
  gpu::SetIndexBuffer(indices, 0, 6);
  gpu::Submit(0, m_program);
  ASSERT_EQ(Draws().size(), 1u);
  // The indices are copied into the recorded draw as submitted.
  EXPECT_EQ(Draws()[0].indices, std::vector<uint16_t>(quad, quad + 6));

  LogCapture log;
  // With only 3 vertices, index 3 is out of range, so the whole draw is dropped and logged.
  gpu::SetVertexBuffer(vertices, 0, 3);  // index 3 now points past the vertices
  gpu::SetIndexBuffer(indices, 0, 6);
  gpu::Submit(0, m_program);
  EXPECT_EQ(Draws().size(), 1u);
  EXPECT_TRUE(log.Contains("points past"));
}

TEST_F(GpuLayer, ViewsPersistAndOnlyViewZeroExists) {
  gpu::SetViewRect(0, 1, 2, 30, 40);
  gpu::SetViewMode(0, gpu::ViewMode::Sequential);
  gpu::SetViewTransform(0, Mat4::Identity(), Mat4::Translation(1, 0, 0));
  // The view settings stay in place across Frame.
  SubmitTriangle();
  gpu::Frame();
  SubmitTriangle();
  // This is the draw made after Frame, so the view settings carried over.
  const gpu::ViewState& view = Draws()[0].viewState;
  EXPECT_EQ(view.width, 30);
  EXPECT_EQ(view.mode, gpu::ViewMode::Sequential);
  // Element 12 of the projection holds the x translation of 1, so the third argument is the one
  // recorded as proj.
  EXPECT_EQ(view.proj[12], 1);
  EXPECT_EQ(gpu::GetRecording()->PreviousFrameDraws().size(), 1u);

  LogCapture log;
  // Only view 0 exists: other ids log an error and read back a zeroed state.
  gpu::SetViewRect(1, 0, 0, 1, 1);
  EXPECT_TRUE(log.Contains("there is no view 1"));
  EXPECT_EQ(gpu::GetViewState(1).width, 0);
}

TEST(VertexLayout, AttributesArePackedInTheOrderAdded) {
  gpu::VertexLayout layout;
  layout.Begin()
      .Add(gpu::Attrib::Position, 3, gpu::AttribType::Float)
      .Add(gpu::Attrib::TexCoord0, 2, gpu::AttribType::Float)
      .Add(gpu::Attrib::Color0, 4, gpu::AttribType::Uint8, true)
      .End();
  // Position takes 3 × 4 = 12 bytes and TexCoord0 2 × 4 = 8, so Color0 starts at 20 and its four
  // bytes end the stride at 24.
  EXPECT_EQ(layout.GetStride(), 24);
  EXPECT_EQ(layout.Get(gpu::Attrib::TexCoord0).offset, 12);
  EXPECT_EQ(layout.Get(gpu::Attrib::Color0).offset, 20);
  EXPECT_TRUE(layout.Get(gpu::Attrib::Color0).normalized);
  EXPECT_FALSE(layout.Has(gpu::Attrib::Normal));

  LogCapture log;
  // Neither addition after End changes the layout: the stride stays 24, Normal is never added, and
  // a rejection is logged.
  layout.Add(gpu::Attrib::Position, 3, gpu::AttribType::Float)
      .Add(gpu::Attrib::Normal, 5, gpu::AttribType::Float);
  EXPECT_EQ(layout.GetStride(), 24);
  EXPECT_FALSE(layout.Has(gpu::Attrib::Normal));
  EXPECT_TRUE(log.Contains("rejected"));
}
