// The block form of the chain. A block is taken in chunks; each chunk passes
// two skewed loops for the branches (see skewed_loop.h), a pass that sums
// them two samples at a time, then the tone stack and cabinet cascade as two
// wavefronts in tandem (tandem_wavefronts.h). Loops and stages hand samples
// on through the chunk buffers; within a skewed loop the state stays in
// registers, sections and clippers two to an SSE2 register, and each stage is
// written once, for its first and last steps as for the ones between. Every
// section, one-pole and clipper runs the per-sample form's kernel on its
// samples in order, so the output is bit for bit the same for any block size.
// No maths library, no allocation, no locking.
#include <algorithm>

#include "biquad_pair.h"
#include "branch_mix.h"
#include "cascade_wavefront.h"
#include "fixed_sections.h"
#include "pedal_chain.h"
#include "skewed_loop.h"
#include "soft_clip.h"
#include "tandem_wavefronts.h"

namespace {

// A one-pole kept in registers by a loop.
struct OnePole {
  double g, m, y;
  OnePoleBank* bank;
  int k;

  void Load(OnePoleBank& from, int section) {
    bank = &from, k = section, g = bank->g[k], m = bank->m[k], y = bank->y[k];
  }
  void Store() const { bank->y[k] = y; }
  double Run(double x) { return y = OnePoleStep(g, m, x, y); }
};

double Lane0(__m128d v) {
  return _mm_cvtsd_f64(v);
}

// The first loop, each stage a step behind the one before: the input
// sections on sample t; the blend and high-gain low-passes and the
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
  BiquadPair inputPair, lowPassPair;  // (input low-pass, high-gain high-pass), (blend, high-gain low-pass)
  OnePole doubleIn, doubleHigh;
  OnePolePair doubleOut;  // (low-pass, the low-pass its high-pass subtracts)
  double clipGain;
  int n;
  const double* x;
  double *sh, *bl, *clipIn, *d1, *d2, *doubleLow, *doubleHighLow;

  // A section pair runs with slot (its sample) % 2 holding the latest
  // memories: kParity on sample t, the other slot on t - 1.
  template <int kParity, bool kEdge>
  void Step(int t) {
    auto inside = [this](int m) { return !kEdge || (m >= 0 && m < n); };
    __m128d in = _mm_setzero_pd();
    if (inside(t - 1)) {
      in = _mm_load_pd(&sh[2 * (t - 1)]);
      const double s = Lane0(in);
      const double cIn = doubleIn.Run(s) + 1e-20;
      const double h = cIn - doubleHigh.Run(cIn) + 1e-20;
      clipIn[t - 1] = clipGain * h;
    }

    const int first = t - 2, second = t - 2 - kClipGap;
    if (inside(first) || inside(second)) {
      __m128d clipperIn;
      if constexpr (kEdge) {
        clipperIn = _mm_set_pd(inside(second) ? d1[second] : 0.0, inside(first) ? clipIn[first] : 0.0);
      } else {
        clipperIn = _mm_loadh_pd(_mm_load_sd(&clipIn[first]), &d1[second]);
      }
      const __m128d clipped = SoftClipPair(clipperIn);
      if (inside(first)) _mm_storel_pd(&d1[first], clipped);
      if (inside(second)) _mm_storeh_pd(&d2[second], clipped);
    }

    const int m = t - 3 - kClipGap;
    if (inside(m)) {
      const __m128d bands = doubleOut.Run(_mm_load1_pd(&d2[m]));
      _mm_storel_pd(&doubleLow[m], bands);
      _mm_storeh_pd(&doubleHighLow[m], bands);
    }

    if (inside(t - 1)) _mm_store_pd(&bl[2 * (t - 1)], lowPassPair.Run<1 - kParity>(in));
    if (inside(t)) _mm_store_pd(&sh[2 * t], inputPair.Run<kParity>(_mm_set1_pd(x[t])));
  }
};

// The second loop, each stage a step behind the one before: the blend's
// high-pass and both clippers' input gains on sample t; the clippers and the
// one-poles after them on t - 1; the blend shelf and the three high-gain
// bands on t - 2.
constexpr int kMixStages = 3;

struct MixLoop {
  BiquadPair shelfPair, bandPair;  // (blend shelf, high band), (low band, broad band)
  OnePole blendHigh;
  OnePolePair afterClip;  // (blend, high gain)
  __m128d clipGains;      // (kBlendClipGain, the high-gain drive)
  int n;
  const double* bl;
  double *clipIn, *f, *blendOut, *highBand, *lowBand, *broadBand;

  template <int kParity, bool kEdge>
  void Step(int t) {
    auto inside = [this](int m) { return !kEdge || (m >= 0 && m < n); };
    if (inside(t)) {
      const __m128d in = _mm_load_pd(&bl[2 * t]);
      const double b = Lane0(in);
      const double high = b - blendHigh.Run(b) + 1e-20;
      _mm_store_pd(&clipIn[2 * t], _mm_mul_pd(_mm_move_sd(in, _mm_set_sd(high)), clipGains));
    }

    if (inside(t - 1)) {
      const __m128d clipped = SoftClipPair(_mm_load_pd(&clipIn[2 * (t - 1)]));
      // The blend's clipper plus b in lane 0 (the same sum as b plus the
      // clipper), the high gain's clipper as it is in lane 1.
      const __m128d sum = _mm_add_sd(clipped, _mm_load_sd(&bl[2 * (t - 1)]));
      _mm_store_pd(&f[2 * (t - 1)], _mm_add_pd(afterClip.Run(sum), _mm_set1_pd(1e-20)));
    }

    if (inside(t - 2)) {
      const __m128d bands = _mm_load_pd(&f[2 * (t - 2)]);
      const __m128d shelfOut = shelfPair.Run<kParity>(bands);
      const __m128d bandOut = bandPair.Run<kParity>(_mm_unpackhi_pd(bands, bands));
      _mm_storel_pd(&blendOut[t - 2], shelfOut);
      _mm_storeh_pd(&highBand[t - 2], shelfOut);
      _mm_storel_pd(&lowBand[t - 2], bandOut);
      _mm_storeh_pd(&broadBand[t - 2], bandOut);
    }
  }
};

}  // namespace

// The double-clip branch's last steps, the three branches' sum and the level:
// no recurrence, so two samples at a time. An odd chunk takes one sample
// more, from the buffers' spare end, which nothing reads.
void PedalChain::LevelPass(int n) {
  ChunkScratch& scratch = Scratch();
  auto load = [](const double* buffer, int m) { return _mm_load_pd(&buffer[m]); };
  for (int m = 0; m < n; m += 2) {
    const __m128d c = DoubleClipOut(load(scratch.d2, m), load(scratch.doubleLow, m), load(scratch.doubleHighLow, m));
    const __m128d a = HighGainOut(load(scratch.highBand, m), load(scratch.lowBand, m), load(scratch.broadBand, m));
    _mm_store_pd(&scratch.y[m], LevelledSum(load(scratch.blendOut, m), a, c, levelGain));
  }
}

void PedalChain::RunSplitLoop(int n) {
  ChunkScratch& scratch = Scratch();
  SplitLoop loop;
  loop.inputPair.Load(biquads, kInputLowPass, kGainHighPass, scratch.coefficients[0]);
  loop.lowPassPair.Load(biquads, kBlendLowPass, kGainLowPass, scratch.coefficients[1]);
  loop.doubleIn.Load(lowPasses, kDoubleClipIn);
  loop.doubleHigh.Load(highPasses, kDoubleClipBeforeClip);
  loop.doubleOut.Load(lowPasses, kDoubleClipOut, highPasses, kDoubleClipOutHigh);
  loop.clipGain = doubleClipGain;
  loop.n = n;
  loop.x = scratch.x;
  loop.sh = scratch.sh, loop.bl = scratch.bl, loop.clipIn = scratch.clipIn;
  loop.d1 = scratch.d1, loop.d2 = scratch.d2;
  loop.doubleLow = scratch.doubleLow, loop.doubleHighLow = scratch.doubleHighLow;
  RunSkewed<kSplitStages>(loop, n);
  // Sample n - 1 left its memories in slot n % 2.
  loop.inputPair.Store(biquads, n % 2);
  loop.lowPassPair.Store(biquads, n % 2);
  loop.doubleIn.Store();
  loop.doubleHigh.Store();
  loop.doubleOut.Store();
}

void PedalChain::RunMixLoop(int n) {
  ChunkScratch& scratch = Scratch();
  MixLoop loop;
  loop.shelfPair.Load(biquads, kBlendShelf, kGainHighBand, scratch.coefficients[0]);
  loop.bandPair.Load(biquads, kGainLowBand, kGainBroadBand, scratch.coefficients[1]);
  loop.blendHigh.Load(highPasses, kBlendBeforeClip);
  loop.afterClip.Load(lowPasses, kBlendAfterClip, lowPasses, kGainAfterClip);
  loop.clipGains = _mm_set_pd(highGainDrive, kBlendClipGain);
  loop.n = n;
  loop.bl = scratch.bl, loop.clipIn = MixClipIn(), loop.f = scratch.f;
  loop.blendOut = scratch.blendOut, loop.highBand = scratch.highBand;
  loop.lowBand = scratch.lowBand, loop.broadBand = scratch.broadBand;
  RunSkewed<kMixStages>(loop, n);
  loop.shelfPair.Store(biquads, n % 2);
  loop.bandPair.Store(biquads, n % 2);
  loop.blendHigh.Store();
  loop.afterClip.Store();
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
  // The tone stack and the cabinet: one cascade, its first and last
  // sections as two wavefronts in tandem.
  CascadeWavefront<kCascadeHeadPairs> head(biquads, kToneLow, scratch.y, n, scratch.coefficients, scratch.histories);
  CascadeWavefront<kCascadeTailPairs> tail(biquads, kToneLow + 2 * kCascadeHeadPairs, scratch.y, n,
                                           scratch.coefficients + kCascadeHeadPairs,
                                           scratch.histories + kCascadeHeadPairs);
  RunInTandem(head, tail);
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
  highGainDrive = HighGainDrive(driveAmount);
  doubleClipGain = DoubleClipGain(driveAmount);
  int noiseIndex = 0;
  // A chunk's inputs are all read before its outputs are written, so
  // in-place buffers work here too.
  for (int start = 0; start < frameCount; start += ChunkScratch::kFrames) {
    const int n = std::min(ChunkScratch::kFrames, frameCount - start);
    ProcessChunk(in0 + start, in1 + start, out0 + start, out1 + start, n, noiseIndex);
  }
  ClearMemoriesIfJunk();
}
