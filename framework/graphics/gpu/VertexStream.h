#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "graphics/gpu/Gpu.h"

namespace gpu {

// A growing list of vertices written where the GPU reads them: in the transient vertex storage
// of the frame under way, so that uploading them for a draw copies nothing. Vertices kept over
// the end of a frame move into the next frame's storage. While the layer is not running, or
// the frame's storage is used up, they live in ordinary memory and Upload copies them. The
// storage starts on a 16-byte boundary wherever it lies.
//
// This is the untyped part; VertexStream<T> below is what callers hold.
class VertexStreamStorage {
public:
  VertexStreamStorage(const VertexStreamStorage&) = delete;
  VertexStreamStorage& operator=(const VertexStreamStorage&) = delete;

  uint32_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  // Forgets the vertices. Those already uploaded stay as they are until the frame ends.
  void clear();
  // A transient buffer of this frame holding the vertices as they are now: the stream's own
  // storage when it lies in the frame's storage, else a copy. Vertices appended later leave it
  // unchanged. False (buffer emptied) when there are no vertices, the layout's stride is not
  // the stream's, or the frame's storage is used up.
  bool Upload(TransientVertexBuffer& buffer, const VertexLayout& layout);

  // Moves every stream out of the storage of a frame that has ended: into the current frame's
  // storage, or ordinary memory when it has no room or the layer has stopped. The layer calls
  // it at each frame's end, once the next frame's storage is in place, and when it stops.
  static void RehomeAll();

protected:
  explicit VertexStreamStorage(uint32_t stride);
  VertexStreamStorage(VertexStreamStorage&& other) noexcept;
  VertexStreamStorage& operator=(VertexStreamStorage&& other) noexcept;
  ~VertexStreamStorage();

  // Room for count vertices at the end, unwritten; valid until the next Append, clear or Frame.
  uint8_t* AppendBytes(uint32_t count) {
    if (m_capacity - m_count < count) {
      Grow(uint64_t{m_count} + count);
    }
    uint8_t* room = m_data + size_t{m_count} * m_stride;
    m_count += count;
    return room;
  }
  uint8_t* Bytes() const { return m_data; }

private:
  void Grow(uint64_t needed);
  // Moves the vertices to new storage of the capacity, or at least the minimum: the frame's
  // storage when it has room, else ordinary memory.
  void Rehome(uint64_t capacity, uint64_t minimum);
  void Forget();
  void TakeFrom(VertexStreamStorage& other);
  void Link();
  void Unlink();

  uint8_t* m_data = nullptr;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_stride;
  bool m_inFrameStorage = false;
  uint32_t m_offset = 0;              // of m_data in the frame's storage, while it lies there
  std::unique_ptr<uint8_t[]> m_heap;  // m_data, while it lies in ordinary memory
  // Every stream, so that the layer can move them at the end of a frame.
  VertexStreamStorage* m_previous = nullptr;
  VertexStreamStorage* m_next = nullptr;
};

template <typename T>
class VertexStream : public VertexStreamStorage {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "vertices are moved as bytes and never destroyed");

public:
  VertexStream() : VertexStreamStorage(sizeof(T)) {}

  T* Append(uint32_t count) { return reinterpret_cast<T*>(AppendBytes(count)); }

  T* data() { return reinterpret_cast<T*>(Bytes()); }
  const T* data() const { return reinterpret_cast<const T*>(Bytes()); }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }
  const T& at(size_t index) const {
    if (index >= size()) {
      throw std::out_of_range("VertexStream::at");
    }
    return data()[index];
  }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
};

namespace detail {

// Ranges of the frame's transient vertex storage for the streams, 16-byte aligned. Null when
// the layer is not running or the storage has no room; no log line.
uint8_t* ReserveTransientRange(uint64_t bytes, uint32_t& offset);
// Resizes the frame's last range in place: false, changing nothing, when [offset, offset +
// bytes) is not the last range or the new size does not fit.
bool ResizeLastTransientRange(uint32_t offset, uint64_t bytes, uint64_t newBytes);

}  // namespace detail

}  // namespace gpu
