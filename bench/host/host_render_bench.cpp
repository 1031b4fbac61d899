// Cost of processing through the plug-in's VST entry point, as a host sees it:
// binding, float conversion and the whole signal chain, in ns per sample frame
// (the "ns_per_sample" counter). Double and float paths with the effect on and
// in bypass at several block sizes, and quiet inputs that must cost no more
// than a guitar signal.
#include <benchmark/benchmark.h>

#include "block_sizes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "session.h"
#include "test_host.h"

namespace {

enum class Input { Guitar, Silence, Minus90dB, Tiny };

std::string PluginPath() {
  const char* path = std::getenv("OSTRABEL_PLUGIN");
  return path ? path : OSTRABEL_DEFAULT_PLUGIN;
}

PluginLibrary& Library() {
  static PluginLibrary library;
  static bool loaded = library.Load(PluginPath());
  if (!loaded) std::abort();
  return library;
}

std::vector<double> InputSignal(Input input, int frames) {
  std::vector<double> signal = MakeTestSignal(frames, 7, 0.5);
  for (int i = 0; i < frames; ++i) {
    switch (input) {
      case Input::Guitar:
        break;
      case Input::Silence:
        signal[i] = 0.0;
        break;
      case Input::Minus90dB:
        signal[i] *= 3.16e-5 / 0.5;
        break;
      case Input::Tiny:
        signal[i] = i % 2 ? 1e-40 : -1e-40;
        break;
    }
  }
  return signal;
}

void RenderThroughHost(benchmark::State& state, ProcessPath path, bool effectOn, Input input) {
  const int block = static_cast<int>(state.range(0));
  TestHost host;
  host.recording = false;
  PluginInstance plugin(host, Library().Entry());
  plugin.Start(48000.0, block);
  plugin.SetParameter(5, effectOn ? 1.0f : 0.0f);
  const std::vector<double> signal = InputSignal(input, block);
  std::vector<double> d0(signal), d1(signal), o0(block), o1(block);
  std::vector<float> f0(signal.begin(), signal.end()), f1(f0), g0(block), g1(block);
  double* din[2] = {d0.data(), d1.data()};
  double* dout[2] = {o0.data(), o1.data()};
  float* fin[2] = {f0.data(), f1.data()};
  float* fout[2] = {g0.data(), g1.data()};
  for (auto _ : state) {
    if (path == ProcessPath::Double) {
      plugin.ProcessDouble(din, dout, block);
    } else {
      plugin.ProcessReplacing(fin, fout, block);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * block);
  // Scaled so that the inverted rate reads in nanoseconds per sample frame.
  state.counters["ns_per_sample"] =
      benchmark::Counter(block * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(RenderThroughHost, double_on, ProcessPath::Double, true, Input::Guitar)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, float_on, ProcessPath::Float, true, Input::Guitar)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, double_bypass, ProcessPath::Double, false, Input::Guitar)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, float_bypass, ProcessPath::Float, false, Input::Guitar)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, double_silence, ProcessPath::Double, true, Input::Silence)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, double_minus90dB, ProcessPath::Double, true, Input::Minus90dB)
    ->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, double_tiny, ProcessPath::Double, true, Input::Tiny)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RenderThroughHost, float_silence, ProcessPath::Float, true, Input::Silence)->Apply(QuietBlockSizes);

BENCHMARK_MAIN();
