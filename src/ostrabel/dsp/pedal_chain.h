// The pedal's sound: three clipping branches, level, tone stack and cabinet
// cascade, or the plain input sum when the effect is off. Plain C++ with no
// plug-in types; the effect class owns one and forwards its reset, parameter
// and block calls, holding its lock around each.
#pragma once

#include <cstdint>
#include <new>
#include <optional>

#include "biquad_bank.h"
#include "biquad_pair.h"
#include "fixed_sections.h"
#include "noise_table.h"
#include "one_pole_bank.h"

// The values the chain reacts to; the effect's parameter table names the one
// each of its parameters drives.
enum PedalParam : int { LevelParam = 0, DriveParam, LowParam, MidParam, HighParam, EffectParam };

class PedalChain {
 public:
  static constexpr double kDefaultRate = 44100.0;

  // Designed for kDefaultRate with Low, Mid and High at 0.5, so that blocks
  // arriving before the host names a rate come out finite. The shared noise
  // seed is not touched; level, drive and the noise stay 0 and the effect off
  // until the first parameter changes and reset.
  PedalChain();

  // Refreshes the noise table; on a changed rate clears every filter and
  // designs all of them anew. A rate that is not a positive finite number
  // refreshes only the noise: the filters keep the last usable design.
  void ResetProcessing(double sampleRate);

  // Reacts to one parameter's new value (indices as PedalParam; others are
  // ignored). For the Effect parameter, returns the value the LED must show
  // when the value truncates to 0 or 1; otherwise nothing.
  std::optional<double> HandleParamChange(int paramIndex, double value);

  // Two input and two output channels; in-place processing is fine. A block
  // that leaves junk in the filter memories clears them (see below).
  void ProcessBlock(const double* const* inputs, double* const* outputs, int frameCount);

  // The same sound computed one sample at a time through every stage in
  // turn: bit for bit ProcessBlock's output and memories, only slower. Kept
  // as the yardstick the block form is timed and checked against.
  void ProcessBlockPerSample(const double* const* inputs, double* const* outputs, int frameCount);

  bool EffectOn() const { return effectOn; }
  double WorkRate() const { return workRate; }
  double DesignedRate() const { return designedRate; }
  double LevelGain() const { return levelGain; }
  double DriveAmount() const { return driveAmount; }
  const NoiseTable& Noise() const { return noiseTable; }
  const BiquadBank& Biquads() const { return biquads; }
  const OnePoleBank& LowPasses() const { return lowPasses; }
  const OnePoleBank& HighPasses() const { return highPasses; }

 private:
  // The switched-off pedal: both outputs carry the plain sum of the inputs.
  static void WriteInputSum(const double* const* inputs, double* const* outputs, int frameCount);
  void ClearFilters();
  void DesignFixedFilters();
  void DesignSection(int k);
  // Inputs within +-1000 leave no memory beyond about 2e5. A memory past
  // kMemoryBound (or not finite) comes from junk input: a non-finite sample
  // would stay in the memories for good, a huge finite one ring for seconds.
  // Such a block clears them all, so the next one starts afresh.
  static constexpr double kMemoryBound = 1e12;
  void ClearMemoriesIfJunk();

  // The tone stack and the cabinet, one cascade of sections from kToneLow
  // on, run by the block form as two wavefronts of section pairs.
  static constexpr int kCascadeHeadPairs = 4, kCascadeTailPairs = 5;
  static_assert(2 * (kCascadeHeadPairs + kCascadeTailPairs) == kSectionCount - kToneLow);

  // Working buffers of the block form, one chunk long; pairs hold two
  // signals of the same sample side by side.
  struct ChunkScratch {
    static constexpr int kFrames = 512;
    alignas(16) double x[kFrames];              // input sum plus noise
    alignas(16) double sh[2 * kFrames];         // input low-pass, high-gain high-pass; then MixClipIn
    alignas(16) double bl[2 * kFrames];         // blend low-pass, high-gain low-pass
    alignas(16) double f[2 * kFrames];          // blend and high gain after their clippers
    alignas(16) double clipIn[kFrames];         // double-clip branch before its first clipper
    alignas(16) double d1[kFrames];             // double-clip branch after its first clipper
    alignas(16) double d2[kFrames];             // double-clip branch after its second clipper
    alignas(16) double doubleLow[kFrames];      // double-clip branch: its low-pass and the
    alignas(16) double doubleHighLow[kFrames];  // low-pass its high-pass subtracts
    alignas(16) double blendOut[kFrames];       // blend branch
    alignas(16) double highBand[kFrames];       // high-gain branch: its three bands
    alignas(16) double lowBand[kFrames];
    alignas(16) double broadBand[kFrames];
    alignas(16) double y[kFrames];  // after the level, then after the cascade
    // Of the section pairs in the loop at work, and of the wavefronts' pairs.
    PairCoefficients coefficients[kCascadeHeadPairs + kCascadeTailPairs];
    PairHistory histories[kCascadeHeadPairs + kCascadeTailPairs];
  };

  // The clippers' inputs of the second loop (blend, high gain) take the
  // place of the first loop's input pairs, spent by then: the chunk's
  // buffers stay within the core's first-level cache.
  double* MixClipIn() { return Scratch().sh; }
  void ProcessChunk(const double* in0, const double* in1, double* out0, double* out1, int n, int& noiseIndex);
  void RunSplitLoop(int n);
  void RunMixLoop(int n);
  void LevelPass(int n);

  double HighGainBranch(double x);
  double BlendBranch(double s);
  double DoubleClipBranch(double s);
  double ToneStack(double y);
  double CabinetCascade(double y);

  double workRate = 0.0;
  double designedRate = 0.0;
  double levelGain = 0.0;
  double driveAmount = 0.0;
  NoiseTable noiseTable{};
  bool effectOn = false;
  BiquadBank biquads;
  OnePoleBank lowPasses;
  OnePoleBank highPasses;
  double toneValues[3] = {0.5, 0.5, 0.5};  // Low, Mid, High as last handed in
  double highGainDrive = 0.0;              // per block: the clippers' input gains
  double doubleClipGain = 0.0;
  // A host's heap may place the instance at any 8-byte boundary (a 32-bit
  // one does), so the working buffers, which the SSE2 loops address as
  // 16-byte units, start at the first 16-byte boundary of their storage.
  alignas(8) unsigned char scratchStorage[sizeof(ChunkScratch) + 15] = {};
  ChunkScratch& Scratch() {
    const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(scratchStorage) + 15) & ~std::uintptr_t{15};
    return *std::launder(reinterpret_cast<ChunkScratch*>(aligned));
  }
};
