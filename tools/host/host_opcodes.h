// Host-side VST 2.4 values the plug-in's own declarations leave out: the
// callback opcodes a plug-in may send, time-info flags and answer codes.
#pragma once

#include "vst/vst_abi.h"

enum HostOnlyOpcodes : VstInt32 {
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterVendorSpecific = 35,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterOpenFileSelector = 45,
  audioMasterCloseFileSelector = 46,
};

constexpr VstInt32 kVstTransportChanged = 1;
constexpr VstInt32 kVstTransportPlaying = 1 << 1;
constexpr VstInt32 kVstPpqPosValid = 1 << 9;
constexpr VstInt32 kVstBarsValid = 1 << 11;

constexpr VstInt32 kVstProcessLevelUser = 1;
constexpr VstInt32 kVstProcessLevelOffline = 4;
constexpr VstInt32 kVstAutomationOff = 1;
constexpr VstInt32 kVstLangEnglish = 1;

// The name of a host callback opcode, for traces ("opcode 99" for unknown ones).
const char* HostOpcodeName(VstInt32 opcode);
