// save-fxp and save-fxb: a plug-in's state, as set up on the command line,
// written to the standard preset files other hosts read.
#include <iostream>

#include "command_line.h"
#include "preset_io.h"

namespace {

// Shared by save-fxp and save-fxb. It takes exactly two positional arguments, the plug-in and the
// output file, mixed in any order with the options. A bad --form value fails in ParsePresetForm.
int Save(const std::vector<std::string>& args, bool bank, const char* usage) {
  StateOptions state;
  PresetForm form = PresetForm::Auto;
  std::vector<std::string> positional;
  bool ok = true;
  for (std::size_t i = 0; i < args.size() && ok; ++i) {
    if (args[i] == "--form" && i + 1 < args.size()) {
      ok = ParsePresetForm(args[++i], &form);
    } else if (!TakeStateOption(args, &i, &state, &ok)) {
      // rfind from position 0 only tests for a "--" prefix, so an unknown option is a usage error,
      // not a path.
      ok = args[i].rfind("--", 0) != 0;
      positional.push_back(args[i]);
    }
  }
  if (!ok || positional.size() != 2) {
    std::cerr << "usage:\n" << usage << kStateOptionsUsage;
    return 2;
  }
  OpenedPlugin plugin;
  if (!OpenPlugin(positional[0], &plugin)) return 1;
  plugin->Start(44100.0, 512);
  // State is applied before saving, so the file holds the program and values given on the command
  // line.
  if (!ApplyState(*plugin, state)) return 1;
  std::string error;
  const bool saved =
      bank ? SaveBankFile(*plugin, form, positional[1], &error) : SaveProgramFile(*plugin, form, positional[1], &error);
  // Any write failure is reported through Fail with the reason the preset code gave, and the
  // command returns 1.
  return saved ? 0 : Fail(error);
}

}  // namespace

const char* SaveProgramUsage() {
  return "  ostrabel-host save-fxp PLUGIN OUT.fxp [--form auto|chunk|params] [state]\n"
         "      the current program as a VST program file (chunk form when the plug-in keeps chunks)\n";
}

const char* SaveBankUsage() {
  return "  ostrabel-host save-fxb PLUGIN OUT.fxb [--form auto|chunk|params] [state]\n"
         "      every program as a VST bank file\n";
}

int SaveProgram(const std::vector<std::string>& args) {
  return Save(args, false, SaveProgramUsage());
}

int SaveBank(const std::vector<std::string>& args) {
  return Save(args, true, SaveBankUsage());
}
