/*
 * A growable byte block from malloc whose used size is kept apart from its allocated size, so that
 * a run of small growths does not reallocate each time. Resize is the one path that changes either
 * size, and AllocationFor picks how much headroom a new allocation gets. When an allocation fails,
 * the old block and its used size stay as they were.
 */
#include "heap_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

HeapBuffer::HeapBuffer(std::int32_t granularity, std::int32_t minimumAllocation)
    : granularity_(granularity), minimumAllocation_(minimumAllocation) {}

HeapBuffer::~HeapBuffer() {
  std::free(data_);
}

// Below 4096, newSize gets half again, or granularity_ if that is more: granularity 64 and newSize
// 1000 give 1500. From 4096 up it works in 4096-byte pages: newSize 10000 takes 4096 as headroom,
// (10000 + 4096 + 96) / 4096 * 4096 - 96 gives 12192.
std::int32_t HeapBuffer::AllocationFor(std::int32_t newSize) const {
  std::int64_t half = std::max<std::int64_t>(newSize / 2, granularity_);
  std::int64_t size;
  if (granularity_ < 4096) {
    size = std::int64_t(newSize) + half;
  } else {
    half = std::clamp<std::int64_t>(half / 4096 * 4096, 4096, 4194304);
    size = (std::int64_t(newSize) + half + 96) / 4096 * 4096 - 96;
  }
  size = std::max<std::int64_t>(size, minimumAllocation_);
  // Sizes are 32-bit; a request beyond that cannot be met.
  return size > INT32_MAX ? -1 : static_cast<std::int32_t>(size);
}

void* HeapBuffer::Resize(std::int32_t newSize, bool allowShrink) {
  // A negative size or an unchanged size returns the current block untouched.
  if (newSize < 0) return usedSize_ > 0 ? data_ : nullptr;
  if (newSize == usedSize_) return usedSize_ > 0 ? data_ : nullptr;

  const bool grow = newSize > allocatedSize_;
  // Shrinking needs the caller's consent, a size under half the allocation and more than four
  // granularities of slack, so small back-and-forth resizes keep the block.
  const bool shrink = allowShrink && newSize < usedSize_ && newSize < allocatedSize_ / 2 &&
                      std::int64_t(newSize) < std::int64_t(allocatedSize_) - 4 * std::int64_t(granularity_);
  if (grow || shrink) {
    const std::int32_t size = AllocationFor(newSize);
    if (size < 0) return usedSize_ > 0 ? data_ : nullptr;
    if (size != allocatedSize_) {
      void* block = size > 0 ? std::realloc(data_, static_cast<std::size_t>(size)) : nullptr;
      // If realloc fails, a fresh malloc plus a copy is tried; if that fails too, the old block
      // and used size are returned unchanged.
      if (size > 0 && !block) {
        block = std::malloc(static_cast<std::size_t>(size));
        if (!block) return usedSize_ > 0 ? data_ : nullptr;
        if (data_) std::memcpy(block, data_, static_cast<std::size_t>(std::min(usedSize_, newSize)));
        std::free(data_);
      } else if (size == 0) {
        std::free(data_);
      }
      data_ = block;
      allocatedSize_ = size;
    }
  }
  // The used size changes even when no reallocation was needed.
  usedSize_ = newSize;
  return usedSize_ > 0 ? data_ : nullptr;
}
