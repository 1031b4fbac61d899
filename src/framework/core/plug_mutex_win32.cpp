/*
 * Backs the holder with a critical section built in the raw bytes of section_, which the
 * constructor initialises and the destructor deletes.
 */
#include "plug_mutex.h"

#include <windows.h>

// Stops the build if a critical section needs more than the 40 bytes this code assumes section_
// provides.
static_assert(sizeof(CRITICAL_SECTION) <= 40, "critical section storage too small");

static CRITICAL_SECTION* Section(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

PlugMutex::PlugMutex() {
  InitializeCriticalSection(Section(section_));
}
PlugMutex::~PlugMutex() {
  DeleteCriticalSection(Section(section_));
}
void PlugMutex::Lock() {
  EnterCriticalSection(Section(section_));
  Entered();
}
bool PlugMutex::TryLock() {
  // A zero result means another thread holds the section.
  if (TryEnterCriticalSection(Section(section_)) == 0) return false;
  Entered();
  return true;
}
void PlugMutex::Unlock() {
  Leaving();
  LeaveCriticalSection(Section(section_));
}
std::uintptr_t PlugMutex::ThisThread() {
  return GetCurrentThreadId();  // never 0
}
