// The block form of the chain. A block is taken in chunks; each chunk passes
// two skewed loops for the branches (see skewed_loop.h), a pass that sums
// them two samples at a time, then the tone stack and cabinet cascade as two
// wavefronts in tandem (tandem_wavefronts.h). Loops and stages hand samples
// on through the chunk buffers; within a skewed loop the state stays in
// registers, sections and clippers two to an SSE2 register. Every section,
// one-pole and clipper sees its samples in order with the per-sample form's
// arithmetic, so the output is bit for bit the same for any block size. No
// maths library, no allocation, no locking.
#include <algorithm>

#include "biquad_pair.h"
#include "cascade_wavefront.h"
#include "pedal_chain.h"
#include "skewed_loop.h"
#include "soft_clip.h"
#include "tandem_wavefronts.h"

namespace {

// Sections of the pairs (lane 0, lane 1).
constexpr int kInputLowPass = 0, kGainHighPass = 3;  // both on the input sum
constexpr int kBlendLowPass = 1, kGainLowPass = 4;   // on (s, high-passed input)
constexpr int kBlendShelf = 2, kBand9700 = 6;        // on (blend, high gain)
constexpr int kBand400 = 5, kBand7500 = 7;           // both on high gain

// A one-pole section kept in registers by a loop.
struct OnePole {
  double g, m, y;

  void Load(const OnePoleBank& bank, int k) { g = bank.g[k], m = bank.m[k], y = bank.y[k]; }
  void Store(OnePoleBank& bank, int k) const { bank.y[k] = y; }
  double Run(double x) { return y = g * x - m * y; }
};

double Lane0(__m128d v) {
  return _mm_cvtsd_f64(v);
}

// The first loop's steady steps, each stage a step behind the one before:
// the input sections on sample t; the blend and high-gain low-passes and the
// double-clip branch's filters on t - 1; its first clipper on t - 2, with
// the second clipper of sample t - 2 - kClipGap beside it; the rest of the
// branch on t - 3 - kClipGap. Short stages keep the long chain of the
// branch (two one-poles, a clipper with its division, two more one-poles)
// from filling the core's queues while the sections wait behind it. The
// lanes of a register travel together, so the clipper pair at step t waits
// for the one kClipGap steps before, whose first output its second lane
// takes: the gap spreads that wait over as many steps.
constexpr int kClipGap = 3;
constexpr int kSplitStages = 4 + kClipGap;

struct SplitLoop {
  BiquadPair inputPair, lowPassPair;
  OnePole doubleIn, doubleHigh;
  OnePolePair doubleOut;  // (low-pass, the low-pass its high-pass subtracts)
  double clipGain;
  const double* x;
  double *sh, *bl, *clipIn, *d1, *d2, *doubleLow, *doubleHighLow;

  template <int kNewest>
  void Step(int t) {
    const __m128d in = _mm_load_pd(&sh[2 * (t - 1)]);
    const double s = Lane0(in);
    const double cIn = doubleIn.Run(s) + 1e-20;
    const double h = cIn - doubleHigh.Run(cIn) + 1e-20;
    clipIn[t - 1] = clipGain * h;

    const __m128d clipped = SoftClipPair(_mm_loadh_pd(_mm_load_sd(&clipIn[t - 2]), &d1[t - 2 - kClipGap]));
    _mm_storel_pd(&d1[t - 2], clipped);
    _mm_storeh_pd(&d2[t - 2 - kClipGap], clipped);

    const int m = t - 3 - kClipGap;
    const __m128d bands = doubleOut.Run(_mm_load1_pd(&d2[m]));
    _mm_storel_pd(&doubleLow[m], bands);
    _mm_storeh_pd(&doubleHighLow[m], bands);

    _mm_store_pd(&bl[2 * (t - 1)], lowPassPair.Run<kNewest>(in));
    _mm_store_pd(&sh[2 * t], inputPair.Run<kNewest>(_mm_set1_pd(x[t])));
  }
};

// The second loop's steady steps, each stage a step behind the one before:
// the blend's high-pass and both clippers' input gains on sample t; the
// clippers and the one-poles after them on t - 1; the blend shelf and the
// three high-gain bands on t - 2.
constexpr int kMixStages = 3;

struct MixLoop {
  BiquadPair shelfPair, bandPair;
  OnePole blendHigh;
  OnePolePair afterClip;
  __m128d clipGains;  // (32.4, the high-gain drive)
  const double* bl;
  double *clipIn, *f, *blendOut, *band9700, *band400, *band7500;

  template <int kNewest>
  void Step(int t) {
    const __m128d in = _mm_load_pd(&bl[2 * t]);
    const double b = Lane0(in);
    const double high = b - blendHigh.Run(b) + 1e-20;
    _mm_store_pd(&clipIn[2 * t], _mm_mul_pd(_mm_move_sd(in, _mm_set_sd(high)), clipGains));

    const __m128d clipped = SoftClipPair(_mm_load_pd(&clipIn[2 * (t - 1)]));
    // The blend's clipper plus b in lane 0 (the same sum as b plus the
    // clipper), the high gain's clipper as it is in lane 1.
    const __m128d sum = _mm_add_sd(clipped, _mm_load_sd(&bl[2 * (t - 1)]));
    _mm_store_pd(&f[2 * (t - 1)], _mm_add_pd(afterClip.Run(sum), _mm_set1_pd(1e-20)));

    const __m128d bands = _mm_load_pd(&f[2 * (t - 2)]);
    const __m128d shelfOut = shelfPair.Run<kNewest>(bands);
    const __m128d bandOut = bandPair.Run<kNewest>(_mm_unpackhi_pd(bands, bands));
    _mm_storel_pd(&blendOut[t - 2], shelfOut);
    _mm_storeh_pd(&band9700[t - 2], shelfOut);
    _mm_storel_pd(&band400[t - 2], bandOut);
    _mm_storeh_pd(&band7500[t - 2], bandOut);
  }
};

// Two steps per turn, so that the pairs' slots take turns as the latest.
template <class Loop>
void RunSteps(Loop& loop, int begin, int end) {
  int t = begin;
  for (; t + 1 < end; t += 2) {
    loop.template Step<0>(t);
    loop.template Step<1>(t + 1);
  }
  if (t < end) loop.template Step<0>(t);
}

}  // namespace

// The stages one sample at a time, for the edge steps.
void PedalChain::InputStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double x = scratch.x[m];
  scratch.sh[2 * m] = biquads.RunSection(kInputLowPass, x);
  scratch.sh[2 * m + 1] = biquads.RunSection(kGainHighPass, x);
}

void PedalChain::SplitStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double s = scratch.sh[2 * m];
  scratch.bl[2 * m] = biquads.RunSection(kBlendLowPass, s);
  scratch.bl[2 * m + 1] = biquads.RunSection(kGainLowPass, scratch.sh[2 * m + 1]);
  const double c = lowPasses.RunLowPass(1, s) + 1e-20;
  const double h = c - highPasses.RunLowPass(1, c) + 1e-20;
  scratch.clipIn[m] = doubleClipGain * h;
}

void PedalChain::FirstClipStage(int m) {
  ChunkScratch& scratch = Scratch();
  scratch.d1[m] = SoftClip(scratch.clipIn[m]);
}

void PedalChain::SecondClipStage(int m) {
  ChunkScratch& scratch = Scratch();
  scratch.d2[m] = SoftClip(scratch.d1[m]);
}

void PedalChain::DoubleClipTailStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double d2 = scratch.d2[m];
  scratch.doubleLow[m] = lowPasses.RunLowPass(2, d2);
  scratch.doubleHighLow[m] = highPasses.RunLowPass(2, d2);
}

void PedalChain::ClipInputStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double b = scratch.bl[2 * m];
  MixClipIn()[2 * m] = (b - highPasses.RunLowPass(0, b) + 1e-20) * 32.4;
  MixClipIn()[2 * m + 1] = highGainDrive * scratch.bl[2 * m + 1];
}

void PedalChain::ClipStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double blend = scratch.bl[2 * m] + SoftClip(MixClipIn()[2 * m]);
  const double gain = SoftClip(MixClipIn()[2 * m + 1]);
  scratch.f[2 * m] = lowPasses.RunLowPass(0, blend) + 1e-20;
  scratch.f[2 * m + 1] = lowPasses.RunLowPass(3, gain) + 1e-20;
}

void PedalChain::BandsStage(int m) {
  ChunkScratch& scratch = Scratch();
  const double bandsIn = scratch.f[2 * m + 1];
  scratch.blendOut[m] = biquads.RunSection(kBlendShelf, scratch.f[2 * m]);
  scratch.band9700[m] = biquads.RunSection(kBand9700, bandsIn);
  scratch.band400[m] = biquads.RunSection(kBand400, bandsIn);
  scratch.band7500[m] = biquads.RunSection(kBand7500, bandsIn);
}

// The double-clip branch's last steps, the three branches' sum and the level:
// no recurrence, so two samples at a time.
void PedalChain::LevelPass(int n) {
  ChunkScratch& scratch = Scratch();
  const __m128d offset = _mm_set1_pd(1e-20), level = _mm_set1_pd(levelGain);
  auto load = [](const double* buffer, int m) { return _mm_load_pd(&buffer[m]); };
  auto mul = [](__m128d a, double b) { return _mm_mul_pd(a, _mm_set1_pd(b)); };
  int m = 0;
  for (; m + 1 < n; m += 2) {
    const __m128d d2 = load(scratch.d2, m);
    const __m128d mid = _mm_add_pd(load(scratch.doubleLow, m), offset);
    const __m128d k = _mm_add_pd(_mm_sub_pd(d2, load(scratch.doubleHighLow, m)), offset);
    const __m128d c = mul(_mm_add_pd(mul(k, -0.07), mid), 0.6);
    const __m128d a =
        _mm_add_pd(_mm_add_pd(mul(mul(load(scratch.band9700, m), 2.1), 1.593), mul(load(scratch.band400, m), 1.017)),
                   mul(load(scratch.band7500, m), 1.305));
    _mm_store_pd(&scratch.y[m], _mm_mul_pd(_mm_add_pd(_mm_add_pd(load(scratch.blendOut, m), a), c), level));
  }
  for (; m < n; ++m) {
    const double d2 = scratch.d2[m];
    const double mid = scratch.doubleLow[m] + 1e-20;
    const double k = d2 - scratch.doubleHighLow[m] + 1e-20;
    const double c = (k * (-0.07) + mid) * 0.6;
    const double a = (scratch.band9700[m] * 2.1) * 1.593 + scratch.band400[m] * 1.017 + scratch.band7500[m] * 1.305;
    scratch.y[m] = ((scratch.blendOut[m] + a) + c) * levelGain;
  }
}

void PedalChain::RunSplitLoop(int n) {
  ChunkScratch& scratch = Scratch();
  auto edge = [&](int t) {
    auto inside = [n](int m) { return m >= 0 && m < n; };
    if (inside(t)) InputStage(t);
    if (inside(t - 1)) SplitStage(t - 1);
    if (inside(t - 2)) FirstClipStage(t - 2);
    if (inside(t - 2 - kClipGap)) SecondClipStage(t - 2 - kClipGap);
    if (inside(t - 3 - kClipGap)) DoubleClipTailStage(t - 3 - kClipGap);
  };
  auto steady = [&](int begin, int end) {
    SplitLoop loop;
    loop.inputPair.Load(biquads, kInputLowPass, kGainHighPass, scratch.coefficients[0]);
    loop.lowPassPair.Load(biquads, kBlendLowPass, kGainLowPass, scratch.coefficients[1]);
    loop.doubleIn.Load(lowPasses, 1);
    loop.doubleHigh.Load(highPasses, 1);
    loop.doubleOut.Load(lowPasses, 2, highPasses, 2);
    loop.clipGain = doubleClipGain;
    loop.x = scratch.x;
    loop.sh = scratch.sh, loop.bl = scratch.bl, loop.clipIn = scratch.clipIn;
    loop.d1 = scratch.d1, loop.d2 = scratch.d2;
    loop.doubleLow = scratch.doubleLow, loop.doubleHighLow = scratch.doubleHighLow;
    RunSteps(loop, begin, end);
    const bool odd = (end - begin) % 2 != 0;
    if (odd) {
      loop.inputPair.SwapSlots();
      loop.lowPassPair.SwapSlots();
    }
    loop.inputPair.Store(biquads, kInputLowPass, kGainHighPass);
    loop.lowPassPair.Store(biquads, kBlendLowPass, kGainLowPass);
    loop.doubleIn.Store(lowPasses, 1);
    loop.doubleHigh.Store(highPasses, 1);
    loop.doubleOut.Store(lowPasses, 2, highPasses, 2);
  };
  RunSkewed<kSplitStages>(n, edge, steady);
}

void PedalChain::RunMixLoop(int n) {
  ChunkScratch& scratch = Scratch();
  auto edge = [&](int t) {
    auto inside = [n](int m) { return m >= 0 && m < n; };
    if (inside(t)) ClipInputStage(t);
    if (inside(t - 1)) ClipStage(t - 1);
    if (inside(t - 2)) BandsStage(t - 2);
  };
  auto steady = [&](int begin, int end) {
    MixLoop loop;
    loop.shelfPair.Load(biquads, kBlendShelf, kBand9700, scratch.coefficients[0]);
    loop.bandPair.Load(biquads, kBand400, kBand7500, scratch.coefficients[1]);
    loop.blendHigh.Load(highPasses, 0);
    loop.afterClip.Load(lowPasses, 0, lowPasses, 3);
    loop.clipGains = _mm_set_pd(highGainDrive, 32.4);
    loop.bl = scratch.bl, loop.clipIn = MixClipIn(), loop.f = scratch.f;
    loop.blendOut = scratch.blendOut, loop.band9700 = scratch.band9700;
    loop.band400 = scratch.band400, loop.band7500 = scratch.band7500;
    RunSteps(loop, begin, end);
    if ((end - begin) % 2 != 0) {
      loop.shelfPair.SwapSlots();
      loop.bandPair.SwapSlots();
    }
    loop.shelfPair.Store(biquads, kBlendShelf, kBand9700);
    loop.bandPair.Store(biquads, kBand400, kBand7500);
    loop.blendHigh.Store(highPasses, 0);
    loop.afterClip.Store(lowPasses, 0, lowPasses, 3);
  };
  RunSkewed<kMixStages>(n, edge, steady);
}

void PedalChain::ProcessChunk(const double* in0, const double* in1, double* out0, double* out1, int n,
                              int& noiseIndex) {
  ChunkScratch& scratch = Scratch();
  // Blocks longer than the table reuse it from the start.
  for (int i = 0; i < n;) {
    const int run = std::min(n - i, kNoiseTableLength - noiseIndex);
    const double* noise = &noiseTable[noiseIndex];
    for (int j = 0; j < run; ++j) scratch.x[i + j] = (in1[i + j] + in0[i + j]) + noise[j];
    i += run;
    noiseIndex += run;
    if (noiseIndex == kNoiseTableLength) noiseIndex = 0;
  }
  RunSplitLoop(n);
  RunMixLoop(n);
  LevelPass(n);
  // Tone stack and cabinet: sections 8 to 25.
  CascadeWavefront<4> toneStack(biquads, 8, scratch.y, n, scratch.coefficients, scratch.histories);
  CascadeWavefront<5> cabinet(biquads, 16, scratch.y, n, scratch.coefficients + 4, scratch.histories + 4);
  RunInTandem(toneStack, cabinet);
  for (int i = 0; i < n; ++i) {
    out1[i] = scratch.y[i];
    out0[i] = scratch.y[i];
  }
}

void PedalChain::WriteInputSum(const double* const* inputs, double* const* outputs, int frameCount) {
  const double* in0 = inputs[0];
  const double* in1 = inputs[1];
  double* out0 = outputs[0];
  double* out1 = outputs[1];
  // Input i is read before output i is written, so in-place buffers work.
  for (int i = 0; i < frameCount; ++i) {
    double v = in1[i] + in0[i];
    out1[i] = v;
    out0[i] = v;
  }
}

void PedalChain::ProcessBlock(const double* const* inputs, double* const* outputs, int frameCount) {
  if (!effectOn) {
    WriteInputSum(inputs, outputs, frameCount);
    return;
  }
  const double* in0 = inputs[0];
  const double* in1 = inputs[1];
  double* out0 = outputs[0];
  double* out1 = outputs[1];
  highGainDrive = driveAmount * 500.0;
  doubleClipGain = driveAmount * 75.0 + 3.0;
  int noiseIndex = 0;
  // A chunk's inputs are all read before its outputs are written, so
  // in-place buffers work here too.
  for (int start = 0; start < frameCount; start += ChunkScratch::kFrames) {
    const int n = std::min(ChunkScratch::kFrames, frameCount - start);
    ProcessChunk(in0 + start, in1 + start, out0 + start, out1 + start, n, noiseIndex);
  }
  ClearMemoriesIfJunk();
}
