/*
 * Decides which of the effect record's processing callbacks a host drives, rejects channel counts
 * outside 0 to kMaxChannels, and converts path names to and from text. A path counts as offered
 * only when its capability flag is set and its function pointer is non-null. The accumulating path
 * is the exception: only its pointer is checked.
 */
#include "audio_path.h"

namespace {

// Neither the flag nor the pointer is enough alone; a set flag with a null pointer is treated as
// not offered.
bool OffersDouble(const AEffect& e) {
  return (e.flags & effFlagsCanDoubleReplacing) && e.processDoubleReplacing;
}

bool OffersFloat(const AEffect& e) {
  return (e.flags & effFlagsCanReplacing) && e.processReplacing;
}

}  // namespace

bool ResolvePath(const AEffect& effect, ProcessPath requested, ProcessPath* resolved, std::string* error) {
  switch (requested) {
    // Auto prefers double over float and never falls back to accumulate. Its message tells whether
    // an accumulating callback exists at all.
    case ProcessPath::Auto:
      if (OffersDouble(effect)) {
        *resolved = ProcessPath::Double;
      } else if (OffersFloat(effect)) {
        *resolved = ProcessPath::Float;
      } else {
        *error = effect.process ? "the plug-in offers no replacing audio path; try --path accumulate"
                                : "the plug-in offers no audio path at all";
        return false;
      }
      // Returns here because resolved already holds the concrete path; falling through would
      // overwrite it with Auto.
      return true;
    case ProcessPath::Double:
      if (!OffersDouble(effect)) {
        *error = "the plug-in has no double-precision audio path; use --path float";
        return false;
      }
      // An explicit path that passes its check is handed back unchanged.
      break;
    case ProcessPath::Float:
      if (!OffersFloat(effect)) {
        *error = "the plug-in has no single-precision replacing audio path";
        return false;
      }
      break;
    case ProcessPath::Accumulate:
      if (!effect.process) {
        *error = "the plug-in has no accumulating audio path";
        return false;
      }
      break;
  }
  *resolved = requested;
  return true;
}

bool ChannelCountsUsable(const AEffect& effect, std::string* error) {
  // Counts from 0 to 1024 inclusive pass; -1 or 1025 fail.
  const auto usable = [](VstInt32 n) { return n >= 0 && n <= kMaxChannels; };
  if (usable(effect.numInputs) && usable(effect.numOutputs)) return true;
  *error = "the plug-in declares " + std::to_string(effect.numInputs) + " inputs and " +
           std::to_string(effect.numOutputs) + " outputs; at most " + std::to_string(kMaxChannels) +
           " of each are handled";
  return false;
}

// An unknown or differently cased name sets ok to false and still returns Auto, so callers must
// check ok.
ProcessPath ParsePath(const std::string& name, bool* ok) {
  *ok = true;
  if (name == "auto") return ProcessPath::Auto;
  if (name == "double") return ProcessPath::Double;
  if (name == "float") return ProcessPath::Float;
  if (name == "accumulate") return ProcessPath::Accumulate;
  *ok = false;
  return ProcessPath::Auto;
}

const char* PathName(ProcessPath path) {
  switch (path) {
    case ProcessPath::Double:
      return "double";
    case ProcessPath::Float:
      return "float";
    case ProcessPath::Accumulate:
      return "accumulate";
    // Auto lands here, so the four names from ParsePath round-trip.
    default:
      return "auto";
  }
}
