// The calls around the audio of a render, in the order one host makes them:
// ours (PluginInstance::Start and Stop), or the order LMMS 1.2's VST bridge
// makes when it renders a project (watched through a wrapper DLL that logged
// every call between the bridge and the plug-in).
#pragma once

#include <cstdint>
#include <string>

#include "audio_path.h"
#include "command_line.h"

enum class CallOrder { Ours, Lmms };

// "ours" or "lmms"; false for anything else.
bool ParseCallOrder(const std::string& text, CallOrder* order);

// The block size and path a host in this order renders with unless told otherwise.
std::int32_t DefaultBlockSize(CallOrder order);
ProcessPath DefaultPath(CallOrder order);

// Starts the plug-in and applies the state the way that host does; false (with
// the reason printed) when the state cannot be applied.
bool StartWithState(PluginInstance& plugin, CallOrder order, double sampleRate, std::int32_t blockSize,
                    const StateOptions& state);
// Processing off after the last block.
void StopInOrder(PluginInstance& plugin, CallOrder order);
