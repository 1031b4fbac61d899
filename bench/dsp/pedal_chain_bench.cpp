// Cost of the chain in ns per sample (the "ns/sample" counter): the block form
// the plug-in runs and the per-sample form it replaced, side by side in one
// run, at several block sizes, on a guitar-like signal and on quiet inputs;
// bypass; and the cost of a full redesign at a new rate. The turn_about cases
// time two set-ups block for block in the same iterations and report their
// ratio ("speedup" of the block form, "quiet/guitar" cost), which a busy
// machine disturbs far less than two figures taken at different times.
#include <benchmark/benchmark.h>

#include "block_sizes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "pedal_chain.h"

namespace {

enum class Form { Block, PerSample };
enum class Input { Guitar, Silence, Minus90dB, Tiny };

std::unique_ptr<PedalChain> ReadyChain(bool effectOn) {
  auto chain = std::make_unique<PedalChain>();
  for (int param = LevelParam; param <= HighParam; ++param) chain->HandleParamChange(param, 0.5);
  chain->HandleParamChange(EffectParam, effectOn ? 1.0 : 0.0);
  chain->ResetProcessing(48000);
  return chain;
}

double InputSample(Input input, int i, int channel) {
  const double guitar = channel == 0 ? 0.4 * std::sin(i * 0.0143) : 0.1 * std::sin(i * 0.0317);
  switch (input) {
    case Input::Guitar:
      return guitar;
    case Input::Silence:
      return 0.0;
    case Input::Minus90dB:
      return guitar * 3.16e-5 / 0.4;
    case Input::Tiny:
      return i % 2 ? 1e-40 : -1e-40;
  }
  return 0.0;
}

// One chain with its input and output buffers.
struct ChainWithBuffers {
  ChainWithBuffers(Form form, Input input, int frames, bool effectOn = true)
      : form(form), chain(ReadyChain(effectOn)), in0(frames), in1(frames), out0(frames), out1(frames) {
    for (int i = 0; i < frames; ++i) {
      in0[i] = InputSample(input, i, 0);
      in1[i] = InputSample(input, i, 1);
    }
  }

  void RunBlock() {
    const double* inputs[2] = {in0.data(), in1.data()};
    double* outputs[2] = {out0.data(), out1.data()};
    const int frames = static_cast<int>(in0.size());
    if (form == Form::Block) {
      chain->ProcessBlock(inputs, outputs, frames);
    } else {
      chain->ProcessBlockPerSample(inputs, outputs, frames);
    }
    benchmark::DoNotOptimize(out0.data());
    benchmark::ClobberMemory();
  }

  // Blocks in a row, timed together, when taking turns with another chain.
  void RunTurn(int blocks) {
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) RunBlock();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  Form form;
  std::unique_ptr<PedalChain> chain;
  std::vector<double> in0, in1, out0, out1;
  double seconds = 0.0;
};

void RunBlocks(benchmark::State& state, Form form, Input input, bool effectOn) {
  const int frames = static_cast<int>(state.range(0));
  ChainWithBuffers chain(form, input, frames, effectOn);
  for (auto _ : state) chain.RunBlock();
  // Samples counted in units of 1e9, inverted as a rate: nanoseconds per sample.
  state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames * 1e-9,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// First and second take turns of about 4096 samples each; the counters give
// both costs in ns per sample and the second's cost over the first's.
void TurnAbout(benchmark::State& state, Form firstForm, Input firstInput, Form secondForm, Input secondInput,
               const char* firstName, const char* secondName, const char* ratioName) {
  const int frames = static_cast<int>(state.range(0));
  const int blocks = std::max(1, 4096 / frames);
  ChainWithBuffers first(firstForm, firstInput, frames), second(secondForm, secondInput, frames);
  for (auto _ : state) {
    first.RunTurn(blocks);
    second.RunTurn(blocks);
  }
  const double samples = static_cast<double>(state.iterations()) * blocks * frames;
  state.counters[firstName] = first.seconds / samples * 1e9;
  state.counters[secondName] = second.seconds / samples * 1e9;
  state.counters[ratioName] = second.seconds / first.seconds;
}

void BM_RedesignAtNewRate(benchmark::State& state) {
  auto chain = ReadyChain(true);
  bool flip = false;
  for (auto _ : state) {
    chain->ResetProcessing(flip ? 44100 : 48000);  // also refills the noise table
    flip = !flip;
  }
}

void BM_ToneKnobMove(benchmark::State& state) {
  auto chain = ReadyChain(true);
  double value = 0.0;
  for (auto _ : state) {
    chain->HandleParamChange(MidParam, value);
    value = value < 1.0 ? value + 0.001 : 0.0;
  }
}

}  // namespace

BENCHMARK_CAPTURE(RunBlocks, block_guitar, Form::Block, Input::Guitar, true)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RunBlocks, per_sample_guitar, Form::PerSample, Input::Guitar, true)->Apply(BlockSizes);
BENCHMARK_CAPTURE(RunBlocks, block_silence, Form::Block, Input::Silence, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, per_sample_silence, Form::PerSample, Input::Silence, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, block_minus90dB, Form::Block, Input::Minus90dB, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, per_sample_minus90dB, Form::PerSample, Input::Minus90dB, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, block_tiny, Form::Block, Input::Tiny, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, per_sample_tiny, Form::PerSample, Input::Tiny, true)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(RunBlocks, bypass, Form::Block, Input::Guitar, false)->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(TurnAbout, turn_about_forms, Form::Block, Input::Guitar, Form::PerSample, Input::Guitar, "block_ns",
                  "per_sample_ns", "speedup")
    ->Apply(BlockSizes);
BENCHMARK_CAPTURE(TurnAbout, turn_about_silence, Form::Block, Input::Guitar, Form::Block, Input::Silence, "guitar_ns",
                  "quiet_ns", "quiet/guitar")
    ->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(TurnAbout, turn_about_minus90dB, Form::Block, Input::Guitar, Form::Block, Input::Minus90dB,
                  "guitar_ns", "quiet_ns", "quiet/guitar")
    ->Apply(QuietBlockSizes);
BENCHMARK_CAPTURE(TurnAbout, turn_about_tiny, Form::Block, Input::Guitar, Form::Block, Input::Tiny, "guitar_ns",
                  "quiet_ns", "quiet/guitar")
    ->Apply(QuietBlockSizes);
BENCHMARK(BM_RedesignAtNewRate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToneKnobMove)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
