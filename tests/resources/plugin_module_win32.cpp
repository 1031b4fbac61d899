/*
 * Loads the plug-in through LoadLibraryA, which returns null when loading fails.
 */
#include <windows.h>

#include "plugin_module.h"

ModuleHandle LoadPluginModule(const char* path) {
  return LoadLibraryA(path);
}
