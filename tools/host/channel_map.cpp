/*
 * Builds index maps between a file's channels and a plug-in's inputs and outputs, with -1 marking
 * silence. It also parses the text names of the two choices.
 */
#include "channel_map.h"

#include <algorithm>

#include "vst/vst_abi.h"

std::vector<int> InputSources(int fileChannels, int numInputs, MonoInput mono) {
  // A negative input count gives an empty map.
  std::vector<int> sources(static_cast<std::size_t>(std::max(numInputs, 0)), -1);
  for (int i = 0; i < numInputs; ++i) {
    if (fileChannels == 1) {
      // A mono file with two inputs maps to {0, -1} under First and {0, 0} under All.
      sources[i] = (mono != MonoInput::First || i == 0) ? 0 : -1;
    } else if (i < fileChannels) {
      sources[i] = i;
    }
  }
  return sources;
}

MonoInput ResolveMonoInput(MonoInput mono, int effectFlags) {
  if (mono != MonoInput::Auto) return mono;
  return (effectFlags & effFlagsCanMono) ? MonoInput::First : MonoInput::All;
}

std::vector<int> OutputSources(int numOutputs, OutputChoice choice) {
  if (numOutputs <= 0) return {};
  // Stereo with one output gives {0, 0}; with six it gives {0, 1}.
  if (choice == OutputChoice::Stereo) return {0, numOutputs > 1 ? 1 : 0};
  std::vector<int> sources(static_cast<std::size_t>(numOutputs));
  for (int i = 0; i < numOutputs; ++i) sources[i] = i;
  return sources;
}

bool ParseMonoInput(const std::string& name, MonoInput* mono) {
  if (name == "auto") {
    *mono = MonoInput::Auto;
  } else if (name == "all") {
    *mono = MonoInput::All;
  } else if (name == "first") {
    *mono = MonoInput::First;
  } else {
    return false;
  }
  return true;
}

bool ParseOutputChoice(const std::string& name, OutputChoice* choice) {
  if (name == "all") {
    *choice = OutputChoice::All;
  } else if (name == "stereo") {
    *choice = OutputChoice::Stereo;
  } else {
    return false;
  }
  return true;
}
