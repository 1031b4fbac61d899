// List of pointers kept in a HeapBuffer; the owner deletes the elements.
#pragma once

#include <cstdint>

#include "heap_buffer.h"

template <class T>
class PointerList {
 public:
  explicit PointerList(std::int32_t granularity = 4096) : buffer_(granularity) {}

  std::int32_t Count() const { return buffer_.Size() / std::int32_t(sizeof(T*)); }

  // Returns p, or none when the list could not grow (p is then not stored).
  T* Add(T* p) {
    const std::int32_t count = Count();
    const std::int32_t before = buffer_.Size();
    buffer_.Resize((count + 1) * std::int32_t(sizeof(T*)), false);
    if (buffer_.Size() == before) return nullptr;
    static_cast<T**>(buffer_.Data())[count] = p;
    return p;
  }

  // Stores p at index (0 … Count()), moving later elements up by one. Returns
  // p, or none when the list could not grow or index is out of range.
  T* Insert(std::int32_t index, T* p) {
    const std::int32_t count = Count();
    if (index < 0 || index > count || !Add(p)) return nullptr;
    T** items = static_cast<T**>(buffer_.Data());
    for (std::int32_t i = count; i > index; --i) items[i] = items[i - 1];
    items[index] = p;
    return p;
  }

  // Takes the element at index out of the list (without deleting it); later
  // elements move down by one. Returns it, or none out of range.
  T* Remove(std::int32_t index) {
    T* p = Get(index);
    if (!p) return nullptr;
    T** items = static_cast<T**>(buffer_.Data());
    const std::int32_t count = Count();
    for (std::int32_t i = index; i + 1 < count; ++i) items[i] = items[i + 1];
    buffer_.Resize((count - 1) * std::int32_t(sizeof(T*)), false);
    return p;
  }

  T* Get(std::int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return static_cast<T**>(buffer_.Data())[index];
  }

  // Deletes every element, last index first, and empties the list.
  void DeleteAll() {
    for (std::int32_t i = Count() - 1; i >= 0; --i) delete Get(i);
    buffer_.Resize(0, true);
  }

 private:
  HeapBuffer buffer_;
};
