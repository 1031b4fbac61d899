// Loads a plug-in file and finds its VST entry point.
#pragma once

#include <string>

#include "vst/vst_abi.h"

using PluginEntry = AEffect*(VSTCALLBACK*)(audioMasterCallback);

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // False with a message in Error() when the file cannot be loaded or has no entry point.
  bool Load(const std::string& path);
  // VSTPluginMain, or "main" for plug-ins that export only the older name.
  PluginEntry Entry() const { return entry_; }
  const char* EntryName() const { return entry_ && entry_ == vstPluginMain_ ? "VSTPluginMain" : "main"; }
  PluginEntry VstPluginMainEntry() const { return vstPluginMain_; }
  // The entry point exported under the name "main", if any.
  PluginEntry MainEntry() const { return mainEntry_; }
  const std::string& Error() const { return error_; }

 private:
  // Shared by both platforms once the exports have been looked up.
  bool TakeEntries(const std::string& path, PluginEntry vstPluginMain, PluginEntry main);

  void* handle_ = nullptr;
  PluginEntry entry_ = nullptr;
  PluginEntry vstPluginMain_ = nullptr;
  PluginEntry mainEntry_ = nullptr;
  std::string error_;
};
