// info and params: what a host sees of a plug-in, without running audio.
#include <cstdio>
#include <iostream>

#include "audio_path.h"
#include "command_line.h"
#include "host_opcodes.h"
#include "plugin_report.h"

namespace {

// Prints the export the library settled on. When both VSTPluginMain and main are exported, it also
// says whether they are the same function address.
void ReportEntryPoints(const PluginLibrary& library, std::ostream& out) {
  out << "  entry point  " << library.EntryName();
  if (library.VstPluginMainEntry() && library.MainEntry()) {
    out << (library.MainEntry() == library.VstPluginMainEntry() ? " (main is the same routine)"
                                                                : " (main is another routine)");
  }
  out << "\n";
}

// Resolves the path with ProcessPath::Auto and prints its name, or the error text ResolvePath
// gives when none fits. The instrument remark is added in either case.
void ReportAudioPath(const AEffect& effect, std::ostream& out) {
  ProcessPath path;
  std::string error;
  out << "  audio path   " << (ResolvePath(effect, ProcessPath::Auto, &path, &error) ? PathName(path) : error)
      << (effect.flags & effFlagsIsSynth ? " (an instrument: MIDI input is not supported yet)" : "") << "\n";
}

// Lists every recorded callback in call order, one line each. The text is printed only for canDo
// queries, and a nonzero getTime answer shows as "time info" instead of its raw value.
void ReportCalls(const TestHost& host, std::ostream& out) {
  out << "  host calls   " << host.calls.size() << "\n";
  for (const HostCall& call : host.calls) {
    // 256 bytes hold the padded opcode name and the numbers; snprintf truncates a longer line
    // instead of writing past it.
    char line[256];
    std::snprintf(line, sizeof line, "    %-34s index %d value %lld opt %g", HostOpcodeName(call.opcode), call.index,
                  static_cast<long long>(call.value), static_cast<double>(call.opt));
    out << line;
    if (call.opcode == audioMasterCanDo) out << " \"" << call.text << "\"";
    out << " -> " << (call.opcode == audioMasterGetTime && call.result ? "time info" : std::to_string(call.result))
        << "\n";
  }
}

}  // namespace

const char* InfoUsage() {
  return "  ostrabel-host info [--trace] PLUGIN... [state]\n"
         "      what a host sees: name, vendor, ids, version, parameters, programs, channels, flags\n"
         "      (after setting the given state, such as a bank's programs); --trace also lists every call\n"
         "      the plug-in made to the host\n";
}

// Options and plug-in paths may come in any order, and any argument that is neither --trace nor a
// state option counts as a path. Each plug-in is reported on its own; a failure on one sets status
// 1, but the rest are still tried.
int Info(const std::vector<std::string>& args) {
  bool trace = false;
  StateOptions state;
  std::vector<std::string> paths;
  bool ok = true;
  for (std::size_t i = 0; i < args.size() && ok; ++i) {
    if (args[i] == "--trace") {
      trace = true;
    } else if (!TakeStateOption(args, &i, &state, &ok)) {
      paths.push_back(args[i]);
    }
  }
  if (!ok || paths.empty()) {
    std::cerr << "usage:\n" << InfoUsage() << kStateOptionsUsage;
    return 2;
  }
  int status = 0;
  for (const std::string& path : paths) {
    OpenedPlugin plugin;
    if (!OpenPlugin(path, &plugin)) {
      status = 1;
      continue;
    }
    // Started at the same rate and block size that OpenPlugin gives the host by default, before
    // the state is applied.
    plugin->Start(44100.0, 512);
    if (!ApplyState(*plugin, state)) {
      status = 1;
      continue;
    }
    std::cout << path << "\n";
    ReportEntryPoints(plugin.library, std::cout);
    ReportPlugin(*plugin, std::cout);
    ReportAudioPath(*plugin->Effect(), std::cout);
    // Closing before printing the trace means the trace also shows the calls the plug-in makes
    // while shutting down.
    plugin->Close();
    if (trace) ReportCalls(plugin.host, std::cout);
  }
  return status;
}

const char* ParamsUsage() {
  return "  ostrabel-host params PLUGIN [state]\n"
         "      parameter names, normalised values and displays, after setting the given state\n";
}

// Needs exactly one plug-in path among the state options. Prints one row per parameter: the name
// padded to 8 characters, the value to three decimals, the display, and the label when there is
// one. Returns 2 for bad usage and 1 when opening or applying state fails.
int Params(const std::vector<std::string>& args) {
  StateOptions state;
  std::vector<std::string> positional;
  bool ok = true;
  for (std::size_t i = 0; i < args.size() && ok; ++i) {
    if (!TakeStateOption(args, &i, &state, &ok)) positional.push_back(args[i]);
  }
  if (!ok || positional.size() != 1) {
    std::cerr << "usage:\n" << ParamsUsage() << kStateOptionsUsage;
    return 2;
  }
  OpenedPlugin plugin;
  if (!OpenPlugin(positional[0], &plugin)) return 1;
  plugin->Start(44100.0, 512);
  if (!ApplyState(*plugin, state)) return 1;
  for (VstInt32 i = 0; i < plugin->Effect()->numParams; ++i) {
    const std::string label = plugin->ParamLabel(i);
    std::printf("%-8s %.3f  %s%s%s\n", plugin->ParamName(i).c_str(), plugin->GetParameter(i),
                plugin->ParamDisplay(i).c_str(), label.empty() ? "" : " ", label.c_str());
  }
  return 0;
}
