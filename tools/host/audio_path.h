// Which of the plug-in's audio callbacks a host drives.
#pragma once

#include <string>

#include "vst/vst_abi.h"

enum class ProcessPath { Auto, Double, Float, Accumulate };

// Auto takes double precision when the plug-in offers it, else single precision replacing; the
// accumulating callback only when asked for. False, with a message, for a path the plug-in lacks.
bool ResolvePath(const AEffect& effect, ProcessPath requested, ProcessPath* resolved, std::string* error);

// False, with a message, for channel counts no host could hand buffers for (negative, or more
// than kMaxChannels), which only a damaged effect record declares.
constexpr VstInt32 kMaxChannels = 1024;
bool ChannelCountsUsable(const AEffect& effect, std::string* error);

ProcessPath ParsePath(const std::string& name, bool* ok);
const char* PathName(ProcessPath path);
