// The exported entry point: the host calls it once per instance.
#pragma once

#include "vst_abi.h"

#if defined(_WIN32)
#define OSTRABEL_EXPORT
#else
#define OSTRABEL_EXPORT __attribute__((visibility("default")))
#endif

// A new instance's effect record, or none when the instance cannot be built.
extern "C" OSTRABEL_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback hostCallback) noexcept;
