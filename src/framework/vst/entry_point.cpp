// The exported entry point: one call, one new instance.
#include "entry_point.h"

#include "effect_vst.h"
#include "plugin_factory.h"

namespace {

PlugMutex& CreationLock() {
  static PlugMutex lock;  // created on first use, released at process exit
  return lock;
}

}  // namespace

extern "C" OSTRABEL_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback hostCallback) noexcept {
  PlugLock lock(CreationLock());
  IEffectVST* instance = nullptr;
  // Everything that may allocate stays inside: nothing thrown reaches the host,
  // and an instance that cannot be completed is released.
  try {
    instance = CreateEffectInstance(hostCallback);
    if (!instance) return nullptr;
    instance->EnsureOneProgram();
  } catch (...) {
    delete instance;  // the constructors released what they built when they threw
    return nullptr;
  }
  AEffect* effect = instance->Effect();
  if (effect->numPrograms < 1) effect->numPrograms = 1;
  return effect;
}

#if !defined(_WIN32) && !defined(OSTRABEL_ENTRY_IN_PROGRAM)
// Hosts on Linux look for "main" too; it is the same routine. (A test program
// that links the entry point in has a main of its own.)
extern "C" OSTRABEL_EXPORT AEffect* VSTPluginMainAlias(audioMasterCallback hostCallback) noexcept __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
