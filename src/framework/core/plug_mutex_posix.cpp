/*
 * Backs the holder with mutex_ and names each thread by its pthread_self value.
 */
#include "plug_mutex.h"

#include <pthread.h>

PlugMutex::PlugMutex() = default;
PlugMutex::~PlugMutex() = default;
void PlugMutex::Lock() {
  mutex_.lock();
  Entered();
}
bool PlugMutex::TryLock() {
  if (!mutex_.try_lock()) return false;
  Entered();
  return true;
}
void PlugMutex::Unlock() {
  // The owner is cleared before unlocking, while the lock is still held.
  Leaving();
  mutex_.unlock();
}
std::uintptr_t PlugMutex::ThisThread() {
  return static_cast<std::uintptr_t>(pthread_self());
}
