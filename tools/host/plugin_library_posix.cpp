#include <dlfcn.h>

#include "plugin_library.h"

PluginLibrary::~PluginLibrary() {
  if (handle_) dlclose(handle_);
}

bool PluginLibrary::Load(const std::string& path) {
  // A bare file name would send dlopen searching the library path, not the current folder.
  const std::string where = path.find('/') == std::string::npos ? "./" + path : path;
  handle_ = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* message = dlerror();
    error_ = "cannot load " + path + " as a plug-in: " + (message ? message : "not a shared library");
    return false;
  }
  return TakeEntries(path, reinterpret_cast<PluginEntry>(dlsym(handle_, "VSTPluginMain")),
                     reinterpret_cast<PluginEntry>(dlsym(handle_, "main")));
}
