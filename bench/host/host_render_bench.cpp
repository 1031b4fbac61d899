// Cost of processing through the plug-in's VST entry point, as a host sees it:
// binding, float conversion and the whole signal chain, in ns per sample frame
// (the "ns_per_sample" counter). Double and float paths with the effect on and
// in bypass at several block sizes, and quiet inputs that must cost no more
// than a guitar signal. The turn_about case times the two paths block for
// block in the same iterations and reports their ratio ("float/double"), which
// a busy machine disturbs far less than two figures taken at different times.
#include <benchmark/benchmark.h>

#include "block_sizes.h"

#include <algorithm>
#include <chrono>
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

// One instance with its buffers, fed a guitar signal through one path.
struct PathUnderTest {
  PathUnderTest(ProcessPath path, int block)
      : path(path),
        plugin(host, Library().Entry()),
        signal(InputSignal(Input::Guitar, block)),
        d0(signal),
        d1(signal),
        o0(block),
        o1(block),
        f0(signal.begin(), signal.end()),
        f1(f0),
        g0(block),
        g1(block) {
    host.recording = false;
    plugin.Start(48000.0, block);
    plugin.SetParameter(5, 1.0f);
  }

  // Blocks in a row, timed together.
  void RunTurn(int blocks) {
    double* din[2] = {d0.data(), d1.data()};
    double* dout[2] = {o0.data(), o1.data()};
    float* fin[2] = {f0.data(), f1.data()};
    float* fout[2] = {g0.data(), g1.data()};
    const int block = static_cast<int>(o0.size());
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) {
      if (path == ProcessPath::Double) {
        plugin.ProcessDouble(din, dout, block);
      } else {
        plugin.ProcessReplacing(fin, fout, block);
      }
      benchmark::ClobberMemory();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  ProcessPath path;
  TestHost host;
  PluginInstance plugin;
  std::vector<double> signal, d0, d1, o0, o1;
  std::vector<float> f0, f1, g0, g1;
  double seconds = 0.0;
};

// Turns of about 4096 samples through each path in every iteration.
void FloatAgainstDouble(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const int blocks = std::max(1, 4096 / block);
  PathUnderTest doublePath(ProcessPath::Double, block), floatPath(ProcessPath::Float, block);
  for (auto _ : state) {
    doublePath.RunTurn(blocks);
    floatPath.RunTurn(blocks);
  }
  const double samples = static_cast<double>(state.iterations()) * blocks * block;
  state.counters["double_ns"] = doublePath.seconds / samples * 1e9;
  state.counters["float_ns"] = floatPath.seconds / samples * 1e9;
  state.counters["float/double"] = floatPath.seconds / doublePath.seconds;
}

}  // namespace

BENCHMARK(FloatAgainstDouble)->Name("RenderThroughHost/turn_about_paths")->Apply(BlockSizes);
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
