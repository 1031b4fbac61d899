// The instance lock: recursive, one per plug-in instance. A critical section
// in the Windows builds, a std::recursive_mutex elsewhere.
#pragma once

#include <atomic>
#include <cstdint>
#ifndef _WIN32
#include <mutex>
#endif

class PlugMutex {
 public:
  PlugMutex();
  ~PlugMutex();
  PlugMutex(const PlugMutex&) = delete;
  PlugMutex& operator=(const PlugMutex&) = delete;

  void Lock();
  // Takes the lock only when no other thread holds it; never waits.
  bool TryLock();
  void Unlock();
  // True when the calling thread holds the lock: such a thread must not call
  // into the host, whose own locks may be held by a thread waiting for this one.
  bool HeldByThisThread() const;

 private:
  // Who holds the lock and how often; kept by the holder, read by anyone.
  void Entered();
  void Leaving();
  static std::uintptr_t ThisThread();

  std::atomic<std::uintptr_t> owner_{0};
  std::int32_t depth_ = 0;
#ifdef _WIN32
  // Storage for a CRITICAL_SECTION (40 bytes on x86-64, 24 on i386), kept
  // opaque so that only the Win32 source includes <windows.h>.
  alignas(8) unsigned char section_[40];
#else
  std::recursive_mutex mutex_;
#endif
};

// Holds a PlugMutex for the lifetime of a scope.
class PlugLock {
 public:
  explicit PlugLock(PlugMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~PlugLock() { mutex_.Unlock(); }
  PlugLock(const PlugLock&) = delete;
  PlugLock& operator=(const PlugLock&) = delete;

 private:
  PlugMutex& mutex_;
};
