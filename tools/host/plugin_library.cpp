#include "plugin_library.h"

bool PluginLibrary::TakeEntries(const std::string& path, PluginEntry vstPluginMain, PluginEntry main) {
  vstPluginMain_ = vstPluginMain;
  mainEntry_ = main;
  // Plug-ins built before VST 2.4 export only "main"; hosts fall back to it.
  entry_ = vstPluginMain ? vstPluginMain : main;
  if (!entry_) error_ = path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main";
  return entry_ != nullptr;
}
