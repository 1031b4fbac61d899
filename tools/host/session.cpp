/*
 * Runs the fixed, reproducible session. MakeTestSignal builds the inputs from integer-seeded
 * noise. ApplyParams sets parameters by name. RunAllOutputs feeds left and right through a
 * BlockRunner into every output, RunSession keeps only the first two, and Fingerprint hashes
 * samples by their bytes.
 */
#include "session.h"

#include "channel_map.h"

#include <algorithm>
#include <cstring>

std::vector<double> MakeTestSignal(std::int32_t frames, std::uint32_t seed, double gain) {
  // A plucked string: a burst of integer noise circulating in an averaging delay line.
  std::vector<double> out(static_cast<std::size_t>(std::max(frames, 0)));
  const std::size_t period = 109;  // about 440 Hz at 48 kHz
  std::vector<double> line(period);
  std::uint32_t state = seed;
  for (double& v : line) {
    // A 32-bit linear congruential step that wraps modulo 2^32; its top 24 bits divided by 2^24
    // lie in [0, 1), shifted and doubled here to [-1, 1).
    state = state * 1664525u + 1013904223u;
    v = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2.0;
  }
  std::size_t position = 0;
  double previous = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i % 24000 == 0 && i > 0) {  // pluck again every half second
      for (double& v : line) {
        state = state * 1664525u + 1013904223u;
        // Each new pluck adds noise in [-0.5, 0.5) on top of what still rings, instead of
        // replacing it.
        v += (static_cast<double>(state >> 8) / 16777216.0 - 0.5);
      }
    }
    const double current = line[position];
    // Averaging with the previous sample and scaling by 0.498 makes every pass of the line quieter
    // and duller.
    line[position] = (current + previous) * 0.498;
    previous = current;
    position = (position + 1) % period;
    out[i] = current * gain;
  }
  return out;
}

bool ApplyParams(PluginInstance& plugin, const std::vector<std::pair<std::string, float>>& params,
                 std::string* unknown) {
  for (const auto& [name, value] : params) {
    VstInt32 index = -1;
    // The first parameter whose name matches exactly is used; settings applied before an unknown
    // name stay applied.
    for (VstInt32 i = 0; i < plugin.Effect()->numParams && index < 0; ++i) {
      if (plugin.ParamName(i) == name) index = i;
    }
    if (index < 0) {
      if (unknown) *unknown = name;
      return false;
    }
    plugin.SetParameter(index, value);
  }
  return true;
}

bool RunAllOutputs(PluginInstance& plugin, const SessionSettings& settings, const std::vector<double>& left,
                   const std::vector<double>& right, Planes* outputs, std::string* error) {
  ProcessPath path;
  if (!ChannelCountsUsable(*plugin.Effect(), error) || !ResolvePath(*plugin.Effect(), settings.path, &path, error)) {
    return false;
  }
  // The shorter input sets the length, so any extra samples on either side are ignored.
  const std::size_t frames = std::min(left.size(), right.size());
  BlockRunner runner(plugin, path, settings.blockSize);
  const Planes sources = {left, right};
  outputs->assign(static_cast<std::size_t>(runner.NumOutputs()), std::vector<double>(frames, 0.0));
  runner.Run(sources, InputSources(2, runner.NumInputs(), MonoInput::All), 0, frames, outputs);
  return true;
}

bool RunSession(PluginInstance& plugin, const SessionSettings& settings, const std::vector<double>& left,
                const std::vector<double>& right, std::vector<double>* outLeft, std::vector<double>* outRight) {
  const std::size_t frames = std::min(left.size(), right.size());
  Planes outputs;
  std::string error;
  const bool ran = RunAllOutputs(plugin, settings, left, right, &outputs, &error);
  // Zeroed first, so a failed run or a missing output still leaves frames of silence.
  outLeft->assign(frames, 0.0);
  outRight->assign(frames, 0.0);
  if (ran && !outputs.empty()) *outLeft = outputs[0];
  if (ran && outputs.size() > 1) *outRight = outputs[1];
  return ran;
}

std::uint64_t Fingerprint(const std::vector<double>& samples) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the sample bytes
  for (double v : samples) {
    unsigned char bytes[8];
    // Hashes the raw bytes in the machine's byte order, so -0.0 and 0.0 give different
    // fingerprints.
    std::memcpy(bytes, &v, 8);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}
