/*
 * Reads state options and NAME=VALUE settings from the argument list and opens a plug-in with the
 * host's answers filled in. It also applies the requested state in a fixed order: program, bank,
 * per-slot program files, program file, parameter values, then rename. Every failure is printed
 * through Fail and ends that step early.
 */
#include "command_line.h"

#include <cstdlib>
#include <iostream>

#include "preset_io.h"
#include "session.h"

#ifndef OSTRABEL_VENDOR_VERSION
// Without a build-time value, the host reports vendor version 0.
#define OSTRABEL_VENDOR_VERSION 0
#endif

const char* const kStateOptionsUsage =
    "  state (applied in this order): --program N, --fxb FILE, --fxp-at N FILE..., --fxp FILE, NAME=VALUE...,\n"
    "      --name TEXT (--fxp-at loads a program file into program N and comes back to the current one;\n"
    "      --name renames the current program)\n";

// Splits at the first '=', so the name must be non-empty. "Drive=0.25" gives ("Drive", 0.25f);
// "=1" fails, and "On", "on", "Off" or "off" give 1 or 0.
bool ParseSetting(const std::string& text, std::pair<std::string, float>* setting) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  const std::string value = text.substr(equals + 1);
  setting->first = text.substr(0, equals);
  if (value == "On" || value == "on") {
    setting->second = 1.0f;
  } else if (value == "Off" || value == "off") {
    setting->second = 0.0f;
  } else {
    char* end = nullptr;
    setting->second = std::strtof(value.c_str(), &end);
    // The empty check is needed because strtof on an empty string leaves end at the terminator,
    // which would otherwise pass.
    if (value.empty() || *end != '\0') return false;
  }
  return true;
}

// Returns false, leaving i alone, when the argument is not a state option or lacks its value. On
// true, i points at the last argument consumed and ok reports whether the value was well formed.
bool TakeStateOption(const std::vector<std::string>& args, std::size_t* i, StateOptions* state, bool* ok) {
  const std::string& a = args[*i];
  const bool hasValue = *i + 1 < args.size();
  *ok = true;
  if (a == "--program" && hasValue) {
    state->program = std::atoi(args[++*i].c_str());
  } else if (a == "--fxp" && hasValue) {
    state->fxp = args[++*i];
  } else if (a == "--fxb" && hasValue) {
    state->fxb = args[++*i];
  } else if (a == "--fxp-at" && *i + 2 < args.size()) {
    char* end = nullptr;
    const long slot = std::strtol(args[*i + 1].c_str(), &end, 10);
    *ok = !args[*i + 1].empty() && *end == '\0' && slot >= 0;
    state->slotFxps.emplace_back(static_cast<int>(slot), args[*i + 2]);
    *i += 2;
  } else if (a == "--name" && hasValue) {
    state->rename = true;
    state->name = args[++*i];
  } else if (a.rfind("--", 0) != 0 && a.find('=') != std::string::npos) {
    std::pair<std::string, float> setting;
    *ok = ParseSetting(a, &setting);
    state->params.push_back(setting);
  } else {
    return false;
  }
  return true;
}

// Returns 1 so a caller can pass it straight back as the exit status.
int Fail(const std::string& message) {
  std::cerr << "ostrabel-host: " << message << "\n";
  return 1;
}

bool OpenPlugin(const std::string& path, OpenedPlugin* plugin, double sampleRate, std::int32_t blockSize) {
  if (!plugin->library.Load(path)) {
    Fail(plugin->library.Error());
    return false;
  }
  HostAnswers& answers = plugin->host.answers;
  answers.productString = "ostrabel-host";
  answers.vendorString = "tollerwyn";
  answers.vendorVersion = OSTRABEL_VENDOR_VERSION;
  const std::size_t slash = path.find_last_of("/\\");
  // "plugins/x.dll" gives "plugins"; a bare file name gives ".".
  answers.directory = slash == std::string::npos ? "." : path.substr(0, slash);
  // Plug-ins ask for these while they are being created, before the host has started them.
  plugin->host.SetSampleRate(sampleRate);
  plugin->host.SetBlockSize(blockSize);
  plugin->instance = std::make_unique<PluginInstance>(plugin->host, plugin->library.Entry());
  if (!plugin->instance->Valid()) {
    Fail(path + ": the entry point " + plugin->library.EntryName() + " gave no VST effect");
    return false;
  }
  return true;
}

bool RefuseInstrument(OpenedPlugin& plugin) {
  // Effects pass; only a plug-in flagged as a synth is refused.
  if (!(plugin->Effect()->flags & effFlagsIsSynth)) return true;
  Fail("this plug-in is an instrument, and MIDI input is not supported yet");
  return false;
}

namespace {

bool HasProgram(PluginInstance& plugin, int program) {
  // Only the upper bound is checked here.
  if (program < plugin.Effect()->numPrograms) return true;
  Fail("no program " + std::to_string(program) + " (the plug-in has " + std::to_string(plugin.Effect()->numPrograms) +
       ")");
  return false;
}

// Each file into its program slot, then back to the program that was current.
bool LoadSlotFiles(PluginInstance& plugin, const std::vector<std::pair<int, std::string>>& slotFxps) {
  if (slotFxps.empty()) return true;
  // The current program is remembered so it can be selected again once every slot is loaded.
  const VstIntPtr current = plugin.Dispatch(effGetProgram);
  for (const auto& [slot, path] : slotFxps) {
    if (!HasProgram(plugin, slot)) return false;
    plugin.Dispatch(effSetProgram, 0, slot);
    std::string error;
    if (!LoadProgramFile(plugin, path, &error)) {
      Fail(error);
      return false;
    }
  }
  plugin.Dispatch(effSetProgram, 0, current);
  return true;
}

}  // namespace

bool ApplyState(PluginInstance& plugin, const StateOptions& state) {
  // A negative program means none was asked for.
  if (state.program >= 0) {
    if (!HasProgram(plugin, state.program)) return false;
    plugin.Dispatch(effSetProgram, 0, state.program);
  }
  std::string error;
  // The bank loads before the program files and the parameter values, so those later steps
  // override what it sets.
  if (!state.fxb.empty() && !LoadBankFile(plugin, state.fxb, &error)) {
    Fail(error);
    return false;
  }
  if (!LoadSlotFiles(plugin, state.slotFxps)) return false;
  if (!state.fxp.empty() && !LoadProgramFile(plugin, state.fxp, &error)) {
    Fail(error);
    return false;
  }
  std::string unknown;
  if (!ApplyParams(plugin, state.params, &unknown)) {
    Fail("no parameter named " + unknown);
    return false;
  }
  if (state.rename) {
    // Cut to kVstMaxProgNameLen - 1 characters, leaving room for the terminator in a name buffer
    // of that length.
    std::string name = state.name.substr(0, kVstMaxProgNameLen - 1);
    plugin.Dispatch(effSetProgramName, 0, 0, name.data());
  }
  return true;
}
