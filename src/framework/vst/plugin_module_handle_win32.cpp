#include <windows.h>

#include "plugin_module_handle.h"

namespace {
HINSTANCE gModule = nullptr;
}

void* PluginModuleHandle() {
  return gModule;
}

// Runs after the C runtime's own start-up: only the handle is kept.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
  gModule = instance;
  return TRUE;
}
