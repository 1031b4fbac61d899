// The holder's bookkeeping, the same on every platform.
#include "plug_mutex.h"

void PlugMutex::Entered() {
  if (depth_++ == 0) owner_.store(ThisThread(), std::memory_order_relaxed);
}

void PlugMutex::Leaving() {
  if (--depth_ == 0) owner_.store(0, std::memory_order_relaxed);
}

bool PlugMutex::HeldByThisThread() const {
  return owner_.load(std::memory_order_relaxed) == ThisThread();
}
