/*
 * Loads a plug-in DLL with LoadLibraryA, turns a failed load into a readable reason, and hands the
 * two exports it finds to the shared TakeEntries. The destructor frees the module only when a load
 * succeeded.
 */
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
    const DWORD code = GetLastError();
    std::string why = "Windows error " + std::to_string(code);
    // The message names this process's bitness, taken from the pointer size: a 64-bit host reports
    // a bad-format file as "not a 64-bit DLL".
    if (code == ERROR_BAD_EXE_FORMAT) {
      why = sizeof(void*) == 8 ? "not a 64-bit DLL" : "not a 32-bit DLL";
    } else if (code == ERROR_MOD_NOT_FOUND) {
      why = "the file or a DLL it needs is missing";
    }
    error_ = "cannot load " + path + " as a plug-in: " + why;
    return false;
  }
  handle_ = module;
  return TakeEntries(path,
                     reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain"))),
                     reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "main"))));
}
