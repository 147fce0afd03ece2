#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Storage for objects of one type that come and go by the thousand: blocks of fixed-size records
// that are kept until the pool dies, and a free list of the records not in use. Once the pool
// has grown to its peak, making an object allocates nothing, and an object never moves.
//
// The record freed last is reused first, while it is likely still in the cache. Once every
// record is free again, the pool hands them out from its first block on, in address order, so
// that a burst that freed its records in any order leaves no scattered free list behind.
template <typename T>
class RecordPool {
public:
  RecordPool() = default;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  // Every object must have been freed.
  ~RecordPool() = default;

  template <typename... Args>
  T* Make(Args&&... args) {
    T* object = new (TakeRecord()->storage) T(std::forward<Args>(args)...);
    ++m_live;
    return object;
  }

  // Destroys the object, which must come from this pool, and keeps its record for reuse.
  void Free(T* object) {
    object->~T();
    if (--m_live == 0) {
      m_free = nullptr;
      m_nextBlock = 0;
      m_unused = m_unusedEnd = nullptr;
      return;
    }
    auto* record = reinterpret_cast<Record*>(object);
    record->next = m_free;
    m_free = record;
  }

private:
  // Each on cache lines of its own, so that the front of an object comes in one fetch.
  union alignas(64) Record {
    Record* next;
    alignas(T) unsigned char storage[sizeof(T)];
  };
  static constexpr size_t kRecordsPerBlock = 1024;

  Record* TakeRecord() {
    if (m_free != nullptr) {
      return std::exchange(m_free, m_free->next);
    }
    if (m_unused == m_unusedEnd) {
      if (m_nextBlock == m_blocks.size()) {
        m_blocks.emplace_back(new Record[kRecordsPerBlock]);
      }
      m_unused = m_blocks[m_nextBlock++].get();
      m_unusedEnd = m_unused + kRecordsPerBlock;
    }
    return m_unused++;
  }

  std::vector<std::unique_ptr<Record[]>> m_blocks;
  size_t m_live = 0;
  Record* m_free = nullptr;
  // The records never handed out since the pool was last empty: the rest of the block before
  // m_nextBlock, and every block from m_nextBlock on.
  Record* m_unused = nullptr;
  Record* m_unusedEnd = nullptr;
  size_t m_nextBlock = 0;
};
