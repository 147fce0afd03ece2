#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A growable array of plain elements for hot appends: Append hands out room for a group of
// new elements, unwritten, after one capacity check, where a std::vector checks and
// value-initialises element by element. Clearing keeps the storage.
template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "the elements are copied as bytes and never destroyed");

public:
  PodArray() = default;
  PodArray(PodArray&& other) noexcept
      : m_data(std::move(other.m_data)),
        m_size(std::exchange(other.m_size, 0)),
        m_capacity(std::exchange(other.m_capacity, 0)) {}
  PodArray& operator=(PodArray&& other) noexcept {
    m_data = std::move(other.m_data);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
  }

  // Room for count elements at the end, for the caller to write; valid until the next Append.
  T* Append(size_t count) {
    if (m_capacity - m_size < count) {
      Grow(m_size + count);
    }
    T* room = m_data.get() + m_size;
    m_size += count;
    return room;
  }
  void clear() { m_size = 0; }

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T* data() { return m_data.get(); }
  const T* data() const { return m_data.get(); }
  T& operator[](size_t index) { return m_data[index]; }
  const T& operator[](size_t index) const { return m_data[index]; }
  const T& at(size_t index) const {
    if (index >= m_size) {
      throw std::out_of_range("PodArray::at");
    }
    return m_data[index];
  }
  const T* begin() const { return m_data.get(); }
  const T* end() const { return m_data.get() + m_size; }

private:
  void Grow(size_t needed) {
    const size_t capacity = std::max(needed, m_capacity * 2);
    std::unique_ptr<T[]> data(new T[capacity]);  // default-initialised: left unwritten
    if (m_size > 0) {
      std::memcpy(data.get(), m_data.get(), m_size * sizeof(T));
    }
    m_data = std::move(data);
    m_capacity = capacity;
  }

  std::unique_ptr<T[]> m_data;
  size_t m_size = 0;
  size_t m_capacity = 0;
};
