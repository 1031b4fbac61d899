// A field written by one thread and read by another without a lock, where a
// stale read only delays a repaint to the next timer tick. Stores publish what
// was written before them (a control's value before its paint flags).
#pragma once

#include <atomic>

template <class T>
class SharedValue {
 public:
  SharedValue(T value = T()) : value_(value) {}
  SharedValue(const SharedValue&) = delete;
  SharedValue& operator=(const SharedValue&) = delete;

  T Get() const { return value_.load(std::memory_order_acquire); }
  void Set(T value) { value_.store(value, std::memory_order_release); }
  // Stores value and returns what was there, in one step.
  T Exchange(T value) { return value_.exchange(value, std::memory_order_acq_rel); }
  operator T() const { return Get(); }
  SharedValue& operator=(T value) {
    Set(value);
    return *this;
  }

 private:
  std::atomic<T> value_;
};
