// What a plug-in is and what it can do, filled by the effect with designated
// initialisers and handed to the core and the format binding at construction.
#pragma once

#include <cstdint>

struct EffectDescription {
  const char* effectName = "";
  const char* makerName = "";
  const char* productName = "";
  std::int32_t uniqueId = 0;  // four-character code
  std::int32_t makerId = 0;   // four-character code
  std::int32_t version = 0;   // packed: major * 65536 + minor * 256 + revision
  // Legal input-output channel counts, such as "1-1 2-2".
  const char* channelIO = "";
  std::int32_t numParams = 0;
  std::int32_t numPrograms = 0;
  std::int32_t latency = 0;   // in samples
  bool doesMidi = false;      // the binding asks the host for MIDI and answers its capability questions
  bool doesChunks = false;    // the host saves opaque state instead of parameter values
  bool isInstrument = false;  // reported to the host as a synthesiser
};
