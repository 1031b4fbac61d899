// A fixed, reproducible processing session: the same input, settings and
// blocks give the same output bits on every build of the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_path.h"
#include "block_runner.h"
#include "test_host.h"

struct SessionSettings {
  double sampleRate = 48000.0;
  std::int32_t blockSize = 512;
  std::int32_t frames = 48000;
  ProcessPath path = ProcessPath::Auto;
  std::int32_t program = -1;
  std::vector<std::pair<std::string, float>> params;  // normalised values by parameter name
};

// A deterministic guitar-like test signal (integer noise through a comb), identical on every build.
std::vector<double> MakeTestSignal(std::int32_t frames, std::uint32_t seed, double gain);

// Sets parameters by name; false names the first unknown one in *unknown.
bool ApplyParams(PluginInstance& plugin, const std::vector<std::pair<std::string, float>>& params,
                 std::string* unknown);

// Runs the session: left and right inputs in, the first two outputs back (as doubles; silence
// for an output the plug-in lacks). False when the plug-in lacks the settings' audio path.
bool RunSession(PluginInstance& plugin, const SessionSettings& settings, const std::vector<double>& left,
                const std::vector<double>& right, std::vector<double>* outLeft, std::vector<double>* outRight);

// Runs every plug-in output over the whole of left and right; false with a message for a missing path.
bool RunAllOutputs(PluginInstance& plugin, const SessionSettings& settings, const std::vector<double>& left,
                   const std::vector<double>& right, Planes* outputs, std::string* error);

std::uint64_t Fingerprint(const std::vector<double>& samples);
