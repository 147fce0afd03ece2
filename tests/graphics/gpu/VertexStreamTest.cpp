#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "graphics/gpu/Gpu.h"
#include "graphics/gpu/VertexStream.h"
#include "support/LogCapture.h"

namespace {

struct Corner {
  float x, y, z;
};
using CornerStream = gpu::VertexStream<Corner>;

gpu::VertexLayout CornerLayout() {
  gpu::VertexLayout layout;
  layout.Begin().Add(gpu::Attrib::Position, 3, gpu::AttribType::Float).End();
  return layout;
}

uint32_t FreeVertices() { return gpu::GetAvailTransientVertexBuffer(UINT32_MAX, CornerLayout()); }

// Fills the rest of the frame's transient storage with bytes that no corner holds, as the
// game's other draws would.
void ScribbleOverFreeStorage() {
  gpu::TransientVertexBuffer rest;
  if (gpu::AllocTransientVertexBuffer(rest, FreeVertices(), CornerLayout())) {
    std::memset(rest.data, 0xEE, rest.size);
  }
}

// A GPU layer on the recording backend.
class VertexStreamTest : public ::testing::Test {
protected:
  void SetUp() override { StartLayer(); }
  void TearDown() override { gpu::Shutdown(); }

  static void StartLayer() {
    gpu::InitRecord init;
    init.type = gpu::RendererType::None;
    ASSERT_TRUE(gpu::Init(init));
  }

  // Appends count corners one at a time, with x running on from first.
  static void Fill(CornerStream& stream, uint32_t count, float first = 0) {
    for (uint32_t i = 0; i < count; ++i) {
      *stream.Append(1) = Corner{first + static_cast<float>(i), 1, 2};
    }
  }

  // Whether the vertices at data run from x = first upwards.
  static bool RunsFrom(const Corner* data, uint32_t count, float first = 0) {
    for (uint32_t i = 0; i < count; ++i) {
      if (data[i].x != first + static_cast<float>(i) || data[i].y != 1 || data[i].z != 2) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

TEST_F(VertexStreamTest, TheUploadIsTheStreamsOwnStorageEvenAfterGrowing) {
  CornerStream stream;
  Fill(stream, 5000);  // past its first room: grown in place
  gpu::TransientVertexBuffer uploaded;
  ASSERT_TRUE(stream.Upload(uploaded, CornerLayout()));
  EXPECT_EQ(uploaded.data, reinterpret_cast<uint8_t*>(stream.data())) << "nothing copied";
  EXPECT_EQ(uploaded.size, 5000 * sizeof(Corner));
  EXPECT_TRUE(RunsFrom(reinterpret_cast<const Corner*>(uploaded.data), 5000));

  Fill(stream, 3000, 5000);  // later vertices leave the upload as it was
  EXPECT_EQ(uploaded.size, 5000 * sizeof(Corner));
  EXPECT_TRUE(RunsFrom(stream.data(), 8000));
}

TEST_F(VertexStreamTest, AGrowthAfterAnotherAllocationMovesTheVerticesWhole) {
  CornerStream first;
  CornerStream second;
  // The two streams take turns, so neither can grow in place.
  for (uint32_t round = 0; round < 6; ++round) {
    Fill(first, 1000, static_cast<float>(round * 1000));
    Fill(second, 1000, static_cast<float>(round * 1000));
  }
  EXPECT_TRUE(RunsFrom(first.data(), 6000));
  EXPECT_TRUE(RunsFrom(second.data(), 6000));
  gpu::TransientVertexBuffer uploaded;
  ASSERT_TRUE(second.Upload(uploaded, CornerLayout()));
  EXPECT_EQ(uploaded.data, reinterpret_cast<uint8_t*>(second.data()));
}

TEST_F(VertexStreamTest, VerticesKeptOverFrameEndsStayIntact) {
  CornerStream kept;
  Fill(kept, 100);
  for (int frame = 0; frame < 3; ++frame) {
    gpu::Frame();
    ScribbleOverFreeStorage();
  }
  ASSERT_EQ(kept.size(), 100u);
  EXPECT_TRUE(RunsFrom(kept.data(), 100)) << "a stream left alone for frames keeps its vertices";
  gpu::TransientVertexBuffer uploaded;
  ASSERT_TRUE(kept.Upload(uploaded, CornerLayout()));
  EXPECT_EQ(uploaded.data, reinterpret_cast<uint8_t*>(kept.data())) << "it lies in this frame's storage";
}

TEST_F(VertexStreamTest, MovedStreamsAreStillCarriedOverAndDestroyedOnesForgotten) {
  CornerStream source;
  Fill(source, 10);
  CornerStream moved = std::move(source);
  {
    CornerStream shortLived;
    Fill(shortLived, 10);
  }
  CornerStream assigned;
  assigned = std::move(moved);
  gpu::Frame();
  ScribbleOverFreeStorage();
  EXPECT_TRUE(source.empty());
  EXPECT_TRUE(moved.empty());
  ASSERT_EQ(assigned.size(), 10u);
  EXPECT_TRUE(RunsFrom(assigned.data(), 10));
}

TEST_F(VertexStreamTest, ClearingGivesTheUnwrittenRoomBack) {
  const uint32_t before = FreeVertices();
  CornerStream stream;
  Fill(stream, 10);
  EXPECT_LT(FreeVertices(), before - 100) << "room is taken ahead of the vertices";
  stream.clear();
  EXPECT_TRUE(stream.empty());
  // The ten written corners stay taken: an upload may still be drawn from them.
  const uint32_t afterTen = (gpu::kTransientVertexBytes - 128) / sizeof(Corner);
  EXPECT_EQ(FreeVertices(), afterTen);

  // A stream that ends, or is replaced, gives its unwritten room back the same way.
  {
    CornerStream shortLived;
    Fill(shortLived, 10);
  }
  const uint32_t afterTwenty = (gpu::kTransientVertexBytes - 256) / sizeof(Corner);
  EXPECT_EQ(FreeVertices(), afterTwenty);
  Fill(stream, 10);
  stream = CornerStream();
  EXPECT_EQ(FreeVertices(), (gpu::kTransientVertexBytes - 384) / sizeof(Corner));
}

TEST_F(VertexStreamTest, WithoutTheLayerOrRoomVerticesLiveInOrdinaryMemory) {
  LogCapture log;
  CornerStream stream;
  Fill(stream, 10);
  gpu::Shutdown();  // the stream leaves the storage before it goes
  Fill(stream, 10, 10);
  EXPECT_TRUE(RunsFrom(stream.data(), 20));
  gpu::TransientVertexBuffer uploaded;
  EXPECT_FALSE(stream.Upload(uploaded, CornerLayout())) << "no layer to upload to";

  StartLayer();
  ASSERT_TRUE(stream.Upload(uploaded, CornerLayout()));
  EXPECT_NE(uploaded.data, reinterpret_cast<uint8_t*>(stream.data())) << "copied into the frame's storage";
  EXPECT_TRUE(RunsFrom(reinterpret_cast<const Corner*>(uploaded.data), 20));

  // The frame's storage runs out while the stream grows: it moves to ordinary memory whole, and
  // its upload fails with the layer's shortage line.
  stream.clear();
  gpu::TransientVertexBuffer most;
  ASSERT_TRUE(gpu::AllocTransientVertexBuffer(most, FreeVertices() - 1500, CornerLayout()));
  Fill(stream, 2000);
  EXPECT_TRUE(RunsFrom(stream.data(), 2000));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(stream.Upload(uploaded, CornerLayout()));
  EXPECT_EQ(uploaded.data, nullptr);
  EXPECT_TRUE(log.Contains("used up"));

  // After the clear the next vertices get the frame's storage again.
  stream.clear();
  gpu::Frame();
  Fill(stream, 10);
  ASSERT_TRUE(stream.Upload(uploaded, CornerLayout()));
  EXPECT_EQ(uploaded.data, reinterpret_cast<uint8_t*>(stream.data()));
}

TEST_F(VertexStreamTest, AnUploadWithALayoutOfAnotherStrideIsRefused) {
  CornerStream stream;
  Fill(stream, 3);
  gpu::VertexLayout wider;
  wider.Begin().Add(gpu::Attrib::Position, 4, gpu::AttribType::Float).End();
  LogCapture log;
  gpu::TransientVertexBuffer uploaded;
  EXPECT_FALSE(stream.Upload(uploaded, wider));
  EXPECT_TRUE(log.Contains("16 bytes a vertex, not 12"));
  CornerStream empty;
  EXPECT_FALSE(empty.Upload(uploaded, CornerLayout()));
}
