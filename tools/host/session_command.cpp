// session: a fixed test signal through the plug-in, summed up by a fingerprint
// that is the same on every build of the same plug-in.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "command_line.h"
#include "session.h"
#include "x87_control.h"

const char* SessionUsage() {
  return "  ostrabel-host session PLUGIN [--rate HZ] [--block N] [--frames N] [--path auto|double|float|accumulate]\n"
         "                        [--x87 24|53|64] [--raw FILE] [state]\n"
         "      a fixed stereo test signal through the plug-in; prints a fingerprint of every output\n";
}

// Parses options, opens and starts the plug-in, applies the state, runs the two test signals, and
// prints the frame count, peak and fingerprint of all outputs joined; 2 means bad usage, and 1 or
// Fail's result means any other failure.
int Session(const std::vector<std::string>& args) {
  SessionSettings settings;
  StateOptions state;
  std::string rawPath;
  std::vector<std::string> positional;
  int x87 = 0;
  bool ok = true;
  for (std::size_t i = 0; i < args.size() && ok; ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--rate" && hasValue) {
      settings.sampleRate = std::atof(args[++i].c_str());
      ok = settings.sampleRate > 0.0;
    } else if (a == "--block" && hasValue) {
      settings.blockSize = std::atoi(args[++i].c_str());
      ok = settings.blockSize > 0;
    } else if (a == "--frames" && hasValue) {
      settings.frames = std::atoi(args[++i].c_str());
      ok = settings.frames >= 0;
    } else if (a == "--path" && hasValue) {
      settings.path = ParsePath(args[++i], &ok);
    } else if (a == "--x87" && hasValue) {
      // 0 leaves precision as it is; any other value is checked only by SetX87Precision.
      x87 = std::atoi(args[++i].c_str());
    } else if (a == "--raw" && hasValue) {
      rawPath = args[++i];
    } else if (!TakeStateOption(args, &i, &state, &ok)) {
      ok = a.rfind("--", 0) != 0;
      positional.push_back(a);
    }
  }
  if (!ok || positional.size() != 1) {
    std::cerr << "usage:\n" << SessionUsage() << kStateOptionsUsage;
    return 2;
  }
  // Set before the plug-in is loaded, as a host that changes the FPU control word would.
  if (x87 && !SetX87Precision(x87)) return Fail("--x87 takes 24, 53 or 64 (on x86 machines)");
  OpenedPlugin plugin;
  if (!OpenPlugin(positional[0], &plugin, settings.sampleRate, settings.blockSize) || !RefuseInstrument(plugin)) {
    return 1;
  }
  // Started directly rather than through StartWithState, so session takes no --calls option.
  plugin->Start(settings.sampleRate, settings.blockSize);
  if (!ApplyState(*plugin, state)) return 1;
  // Different seeds and gains keep the two channels distinct, so a swapped or merged channel
  // changes the fingerprint.
  const std::vector<double> left = MakeTestSignal(settings.frames, 1, 0.5);
  const std::vector<double> right = MakeTestSignal(settings.frames, 2, 0.25);
  Planes outputs;
  std::string error;
  if (!RunAllOutputs(*plugin, settings, left, right, &outputs, &error)) return Fail(error);
  plugin->Stop();
  std::vector<double> all;
  // Outputs are joined plane after plane, with output 0 first; both the fingerprint and the raw
  // file depend on this order.
  for (const std::vector<double>& plane : outputs) all.insert(all.end(), plane.begin(), plane.end());
  double peak = 0.0;
  // Peak is the largest absolute sample over every output.
  for (double v : all) peak = std::max(peak, v < 0 ? -v : v);
  std::printf("frames %d  peak %.17g  fingerprint %016llx\n", settings.frames, peak,
              static_cast<unsigned long long>(Fingerprint(all)));
  if (!rawPath.empty()) {
    std::ofstream raw(rawPath, std::ios::binary);
    // Writes the joined doubles in native byte order, the same bytes the fingerprint hashes.
    raw.write(reinterpret_cast<const char*>(all.data()), static_cast<std::streamsize>(all.size() * sizeof(double)));
    if (!raw) return Fail("cannot write " + rawPath);
  }
  return 0;
}
