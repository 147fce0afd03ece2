#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CORVEL_PLACE_POOL_POISON(place, size) ASAN_POISON_MEMORY_REGION(place, size)
#define CORVEL_PLACE_POOL_UNPOISON(place, size) ASAN_UNPOISON_MEMORY_REGION(place, size)
#else
#define CORVEL_PLACE_POOL_POISON(place, size) ((void)(place), (void)(size))
#define CORVEL_PLACE_POOL_UNPOISON(place, size) ((void)(place), (void)(size))
#endif

// Places for the objects of one owner, kept close together: the first kInline inside the pool
// itself, and so inside its owner, the rest in blocks on the heap, each twice as big as the one
// before. A place keeps its address until it is given back; given-back places are handed out
// again, the latest first. The pool only hands out memory: the owner constructs and destroys
// the objects, all of them before the pool dies. Under AddressSanitizer a given-back place is
// poisoned beyond its first bytes, so that a pointer kept to a dead object is caught.
template <typename T, size_t kInline>
class PlacePool {
public:
  PlacePool() = default;
  PlacePool(const PlacePool&) = delete;
  PlacePool& operator=(const PlacePool&) = delete;
  ~PlacePool() {
    for (GivenBack* place = m_given; place != nullptr; place = place->next) {
      CORVEL_PLACE_POOL_UNPOISON(place, sizeof(T));
    }
    for (T* block : m_blocks) {
      ::operator delete(block, std::align_val_t(alignof(T)));
    }
  }

  // Uninitialised memory for one T.
  void* Take() {
    if (m_given != nullptr) {
      GivenBack* place = m_given;
      m_given = place->next;
      CORVEL_PLACE_POOL_UNPOISON(place, sizeof(T));
      return place;
    }
    if (m_next == m_end) {
      AddBlock();
    }
    if (m_inlineInUse < kInline) {
      ++m_inlineInUse;
    }
    return m_next++;
  }
  // The places inside the pool that were ever handed out: the first InlineInUse of InlinePlaces.
  // Both lie at the front of the pool, so that a walk about to read the places reads nothing
  // behind them.
  const T* InlinePlaces() const { return reinterpret_cast<const T*>(m_inline); }
  size_t InlineInUse() const { return m_inlineInUse; }

  // The place of a destroyed T, for a later Take.
  void GiveBack(void* place) {
    m_given = new (place) GivenBack{m_given};
    CORVEL_PLACE_POOL_POISON(static_cast<unsigned char*>(place) + sizeof(GivenBack),
                             sizeof(T) - sizeof(GivenBack));
  }

private:
  struct GivenBack {
    GivenBack* next;
  };
  static_assert(sizeof(T) >= sizeof(GivenBack) && alignof(T) >= alignof(GivenBack),
                "a given-back place holds the link to the next one");

  void AddBlock() {
    const size_t size = m_blocks.empty() ? (kInline > 2 ? kInline : 2) * 2 : m_blockSize * 2;
    m_blocks.push_back(static_cast<T*>(::operator new(size * sizeof(T), std::align_val_t(alignof(T)))));
    m_blockSize = size;
    m_next = m_blocks.back();
    m_end = m_next + size;
  }

  // The count and the places first, right behind what the owner keeps before the pool (a table's
  // remembered lookups), which is read with them every frame; what only a Take reads comes last.
  uint32_t m_inlineInUse = 0;
  alignas(T) unsigned char m_inline[kInline * sizeof(T)];
  T* m_next = reinterpret_cast<T*>(m_inline);
  T* m_end = reinterpret_cast<T*>(m_inline) + kInline;
  GivenBack* m_given = nullptr;
  std::vector<T*> m_blocks;
  size_t m_blockSize = 0;
};
