// Loads the plug-in library whose resources the tests read.
#pragma once

#include "bitmap.h"

// The module handle of the library at path, or none when it cannot be loaded.
ModuleHandle LoadPluginModule(const char* path);
