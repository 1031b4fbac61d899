#include <windows.h>

#include "plugin_library.h"

PluginLibrary::~PluginLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool PluginLibrary::Load(const std::string& path) {
  // No "cannot find DLL" message boxes for a file that is not a plug-in.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(path.c_str());
  SetErrorMode(previousMode);
  if (!module) {
    error_ = "cannot load " + path + " as a plug-in (Windows error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  handle_ = module;
  return TakeEntries(path,
                     reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain"))),
                     reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "main"))));
}
