/*
 * Keeps a stream's vertex bytes either in a range of the frame's transient storage or in heap
 * memory, and moves them between the two. Each storage object links itself into a global list on
 * construction and unlinks on destruction, so RehomeAll can reach every live stream at a frame's
 * end. Growth first tries to extend the frame range in place, then reserves a new range, and falls
 * back to the heap. clear hands the unwritten tail of a frame range back. Upload either points a
 * transient buffer at the stream's own range or copies heap bytes into a freshly allocated one.
 */
#include "graphics/gpu/VertexStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/LogMessage.h"

namespace gpu {

namespace {

// The least capacity a growing stream takes, so small appends do not reserve again and again.
constexpr uint64_t kFirstCapacity = 1024;  // vertices
// Caps a stream's bytes so that its byte sizes and offsets fit in 32 bits.
constexpr uint64_t kMaxBytes = UINT32_MAX;
// The heap fallback from new uint8_t[] then keeps the same 16-byte alignment as the frame's
// ranges.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "ordinary memory starts on a 16-byte boundary");

// Head of the list of live streams, newest first.
VertexStreamStorage* g_firstStream = nullptr;

}  // namespace

VertexStreamStorage::VertexStreamStorage(uint32_t stride) : m_stride(stride) { Link(); }

// The new object links itself, while the moved-from one stays linked and empty.
VertexStreamStorage::VertexStreamStorage(VertexStreamStorage&& other) noexcept : m_stride(other.m_stride) {
  Link();
  TakeFrom(other);
}

VertexStreamStorage& VertexStreamStorage::operator=(VertexStreamStorage&& other) noexcept {
  if (this != &other) {
    // clear first hands this object's own frame range back; its place in the list is kept.
    clear();
    m_stride = other.m_stride;
    TakeFrom(other);
  }
  return *this;
}

VertexStreamStorage::~VertexStreamStorage() {
  clear();
  Unlink();
}

void VertexStreamStorage::TakeFrom(VertexStreamStorage& other) {
  m_heap = std::move(other.m_heap);
  m_data = std::exchange(other.m_data, nullptr);
  m_count = std::exchange(other.m_count, 0);
  m_capacity = std::exchange(other.m_capacity, 0);
  m_inFrameStorage = std::exchange(other.m_inFrameStorage, false);
  m_offset = std::exchange(other.m_offset, 0);
}

void VertexStreamStorage::Link() {
  m_next = g_firstStream;
  if (m_next != nullptr) {
    m_next->m_previous = this;
  }
  g_firstStream = this;
}

void VertexStreamStorage::Unlink() {
  (m_previous != nullptr ? m_previous->m_next : g_firstStream) = m_next;
  if (m_next != nullptr) {
    m_next->m_previous = m_previous;
  }
}

// Drops the storage without handing anything back to the frame.
void VertexStreamStorage::Forget() {
  m_heap.reset();
  m_data = nullptr;
  m_count = 0;
  m_capacity = 0;
  m_inFrameStorage = false;
  m_offset = 0;
}

void VertexStreamStorage::clear() {
  // Shrinking to the written bytes succeeds only while this is the frame's last range: capacity
  // 1024 at stride 16 with 10 written goes from 16384 to 160 bytes.
  if (m_inFrameStorage) {
    // The unwritten end goes back to the frame; the written part may have been uploaded.
    detail::ResizeLastTransientRange(m_offset, uint64_t{m_capacity} * m_stride, uint64_t{m_count} * m_stride);
  }
  // Ordinary memory is dropped too, so that the next vertices get another chance at the frame's
  // storage.
  Forget();
}

bool VertexStreamStorage::Upload(TransientVertexBuffer& buffer, const VertexLayout& layout) {
  // Emptied first so that every false return leaves an empty buffer.
  buffer = TransientVertexBuffer();
  if (m_count == 0) {
    return false;
  }
  if (layout.GetStride() != m_stride) {
    LogMessage("gpu::VertexStream: uploaded with a layout of %u bytes a vertex, not %u", layout.GetStride(),
               m_stride);
    return false;
  }
  if (!m_inFrameStorage) {
    if (!AllocTransientVertexBuffer(buffer, m_count, layout)) {
      return false;
    }
    // Heap vertices are copied into a fresh transient buffer, buffer.size bytes as
    // AllocTransientVertexBuffer set it.
    std::memcpy(buffer.data, m_data, buffer.size);
    return true;
  }
  // In frame storage the buffer points at the stream's own bytes; later appends land past
  // buffer.size, so the uploaded vertices stay as they were.
  buffer.data = m_data;
  buffer.size = m_count * m_stride;
  buffer.offset = m_offset;
  buffer.layout = layout;
  return true;
}

void VertexStreamStorage::Grow(uint64_t needed) {
  // Checked before any change, so the throw leaves the stream as it was.
  if (needed * m_stride > kMaxBytes) {
    throw std::length_error("gpu::VertexStream: too many vertices");
  }
  // Doubles the capacity, but takes at least 1024 and at least needed, capped by kMaxBytes: stride
  // 32, capacity 1024 and needed 1025 give 2048.
  const uint64_t wanted =
      std::min(std::max({needed, uint64_t{m_capacity} * 2, kFirstCapacity}), kMaxBytes / m_stride);
  if (m_inFrameStorage) {
    // Failing the doubling, all the room up to the storage's end: a call per append near the
    // end would cost more than the room.
    const uint64_t mostThatFits = (kTransientVertexBytes - m_offset) / m_stride;
    // Each try must cover needed; resizing in place works only while this range is the frame's
    // last.
    for (const uint64_t capacity : {wanted, mostThatFits}) {
      if (capacity >= needed &&
          detail::ResizeLastTransientRange(m_offset, uint64_t{m_capacity} * m_stride, capacity * m_stride)) {
        m_capacity = static_cast<uint32_t>(capacity);
        return;
      }
    }
  }
  // Reached for heap streams and when the frame range could not grow in place; an old frame range
  // is left as it is.
  Rehome(wanted, needed);
}

void VertexStreamStorage::Rehome(uint64_t capacity, uint64_t minimum) {
  const size_t keptBytes = size_t{m_count} * m_stride;
  uint32_t offset = 0;
  // Tries the full capacity in the frame's storage first, then only the minimum.
  uint8_t* frameRange = detail::ReserveTransientRange(capacity * m_stride, offset);
  if (frameRange == nullptr && minimum < capacity) {
    frameRange = detail::ReserveTransientRange(minimum * m_stride, offset);
    if (frameRange != nullptr) {
      capacity = minimum;
    }
  }
  std::unique_ptr<uint8_t[]> heap;
  uint8_t* data = frameRange;
  if (data == nullptr) {
    // The heap takes the full capacity, since capacity drops to the minimum only when that smaller
    // range was reserved.
    heap.reset(new uint8_t[capacity * m_stride]);  // left unwritten
    data = heap.get();
  }
  // Skipped when nothing is written, as m_data may then be null.
  if (keptBytes > 0) {
    std::memcpy(data, m_data, keptBytes);
  }
  // Replacing m_heap frees the previous heap block, after its bytes were copied.
  m_heap = std::move(heap);
  m_data = data;
  m_capacity = static_cast<uint32_t>(capacity);
  m_inFrameStorage = frameRange != nullptr;
  m_offset = offset;
}

void VertexStreamStorage::RehomeAll() {
  for (VertexStreamStorage* stream = g_firstStream; stream != nullptr; stream = stream->m_next) {
    if (!stream->m_inFrameStorage) {
      continue;
    }
    // An empty stream forgets its old range and reserves none.
    if (stream->m_count == 0) {
      stream->Forget();
      continue;
    }
    // A frame's storage stays as it is until the frame after it ends, so the vertices are
    // copied from where they are.
    stream->m_inFrameStorage = false;
    // Capacity equals the count, so the stream moves with no spare room and its next append grows
    // it.
    stream->Rehome(stream->m_count, stream->m_count);
  }
}

}  // namespace gpu
