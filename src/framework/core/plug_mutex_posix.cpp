#include "plug_mutex.h"

PlugMutex::PlugMutex() = default;
PlugMutex::~PlugMutex() = default;
void PlugMutex::Lock() {
  mutex_.lock();
}
bool PlugMutex::TryLock() {
  return mutex_.try_lock();
}
void PlugMutex::Unlock() {
  mutex_.unlock();
}
