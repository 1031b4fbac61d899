// The block form of the chain. A block is taken in chunks; each chunk passes
// the branches (four stages, skewed so that at step t stage j works on sample
// t - j and the stages of one step do not wait for each other) and then the
// tone stack and cabinet cascade as wavefronts. Stages hand samples on through
// the chunk buffers. Every section, one-pole and clipper sees its samples in
// order with the per-sample form's arithmetic, so the output is bit for bit
// the same for any block size. No maths library, no allocation, no locking.
#include <algorithm>

#include "biquad_pair.h"
#include "cascade_wavefront.h"
#include "pedal_chain.h"
#include "soft_clip.h"

namespace {

constexpr int kFrontStages = 4;

// Sections of the stage pairs (lane 0, lane 1).
constexpr int kInputLowPass = 0, kGainHighPass = 3;  // both on the input sum
constexpr int kBlendLowPass = 1, kGainLowPass = 4;   // on (s, high-passed input)
constexpr int kBlendShelf = 2, kBand9700 = 6;        // on (blend, high gain)
constexpr int kBand400 = 5, kBand7500 = 7;           // both on high gain

}  // namespace

// Stage 0: the input low-pass and the high-gain branch's high-pass.
void PedalChain::FrontStage0(int m) {
  double x = scratch.x[m];
  scratch.sh[2 * m] = biquads.RunSection(kInputLowPass, x);
  scratch.sh[2 * m + 1] = biquads.RunSection(kGainHighPass, x);
}

// Stage 1: the blend and high-gain low-passes; the double-clip branch up to
// its first clipper.
void PedalChain::FrontStage1(int m) {
  double s = scratch.sh[2 * m];
  scratch.bl[2 * m] = biquads.RunSection(kBlendLowPass, s);
  scratch.bl[2 * m + 1] = biquads.RunSection(kGainLowPass, scratch.sh[2 * m + 1]);
  double c = lowPasses.RunLowPass(1, s) + 1e-20;
  double h = c - highPasses.RunLowPass(1, c) + 1e-20;
  scratch.d1[m] = SoftClip(doubleClipGain * h);
}

// Stage 2: the blend and high-gain clippers and the one-poles after them; the
// rest of the double-clip branch.
void PedalChain::FrontStage2(int m) {
  double b = scratch.bl[2 * m];
  double h = (b - highPasses.RunLowPass(0, b) + 1e-20) * 32.4;
  double blend = b + SoftClip(h);
  double gain = SoftClip(highGainDrive * scratch.bl[2 * m + 1]);
  scratch.f[2 * m] = lowPasses.RunLowPass(0, blend) + 1e-20;
  scratch.f[2 * m + 1] = lowPasses.RunLowPass(3, gain) + 1e-20;
  double d2 = SoftClip(scratch.d1[m]);
  double mid = lowPasses.RunLowPass(2, d2) + 1e-20;
  double k = d2 - highPasses.RunLowPass(2, d2) + 1e-20;
  scratch.c[m] = (k * (-0.07) + mid) * 0.6;
}

// Stage 3: the blend shelf, the three high-gain bands and the level.
void PedalChain::FrontStage3(int m) {
  double bandsIn = scratch.f[2 * m + 1];
  double b = biquads.RunSection(kBlendShelf, scratch.f[2 * m]);
  double band9700 = biquads.RunSection(kBand9700, bandsIn);
  double band400 = biquads.RunSection(kBand400, bandsIn);
  double band7500 = biquads.RunSection(kBand7500, bandsIn);
  double a = (band9700 * 2.1) * 1.593 + band400 * 1.017 + band7500 * 1.305;
  scratch.y[m] = ((b + a) + scratch.c[m]) * levelGain;
}

void PedalChain::FrontEdgeStep(int t, int n) {
  if (t < n) FrontStage0(t);
  if (t - 1 >= 0 && t - 1 < n) FrontStage1(t - 1);
  if (t - 2 >= 0 && t - 2 < n) FrontStage2(t - 2);
  if (t - 3 >= 0 && t - 3 < n) FrontStage3(t - 3);
}

// Steps begin .. n - 1, where all four stages have a sample: the same
// stages with pairs of sections and clippers in SSE2 registers.
void PedalChain::FrontSteadySteps(int begin, int n) {
  BiquadPair inputPair, lowPassPair, shelfPair, bandPair;
  inputPair.Load(biquads, kInputLowPass, kGainHighPass, scratch.coefficients[0]);
  lowPassPair.Load(biquads, kBlendLowPass, kGainLowPass, scratch.coefficients[1]);
  shelfPair.Load(biquads, kBlendShelf, kBand9700, scratch.coefficients[2]);
  bandPair.Load(biquads, kBand400, kBand7500, scratch.coefficients[3]);
  OnePolePair afterClip, doubleOut;
  afterClip.Load(lowPasses, 0, lowPasses, 3);
  doubleOut.Load(lowPasses, 2, highPasses, 2);
  OnePoleBank& lp = lowPasses;
  OnePoleBank& hp = highPasses;
  double doubleInY = lp.y[1], doubleHighY = hp.y[1], blendHighY = hp.y[0];
  const double doubleInG = lp.g[1], doubleInM = lp.m[1];
  const double doubleHighG = hp.g[1], doubleHighM = hp.m[1];
  const double blendHighG = hp.g[0], blendHighM = hp.m[0];
  const __m128d offset = _mm_set1_pd(1e-20);
  const __m128d keepLane1 = _mm_set_pd(-0.0, 0.0);  // lane 1 of a sum with this is unchanged
  double* sh = scratch.sh;
  double* bl = scratch.bl;
  double* f = scratch.f;
  double* d1 = scratch.d1;

  for (int t = begin; t < n; ++t) {
    // Stage 3 on sample t - 3.
    {
      const int m = t - 3;
      __m128d in = _mm_load_pd(&f[2 * m]);
      __m128d shelfOut = shelfPair.Run(in);
      __m128d bandOut = bandPair.Run(_mm_unpackhi_pd(in, in));
      double b = _mm_cvtsd_f64(shelfOut);
      double band9700 = _mm_cvtsd_f64(_mm_unpackhi_pd(shelfOut, shelfOut));
      double band400 = _mm_cvtsd_f64(bandOut);
      double band7500 = _mm_cvtsd_f64(_mm_unpackhi_pd(bandOut, bandOut));
      double a = (band9700 * 2.1) * 1.593 + band400 * 1.017 + band7500 * 1.305;
      scratch.y[m] = ((b + a) + scratch.c[m]) * levelGain;
    }
    // Stage 2 on sample t - 2, with the double-clip branch's second clipper
    // paired with stage 1's first one.
    {
      const int m = t - 2;
      __m128d in = _mm_load_pd(&bl[2 * m]);
      double b = _mm_cvtsd_f64(in);
      blendHighY = blendHighG * b - blendHighM * blendHighY;
      double h = (b - blendHighY + 1e-20) * 32.4;
      // The blend's and the high gain's clippers side by side; the blend adds b.
      double gain = highGainDrive * _mm_cvtsd_f64(_mm_unpackhi_pd(in, in));
      __m128d clipped = SoftClipPair(_mm_set_pd(gain, h));
      __m128d sum = _mm_add_pd(_mm_move_sd(keepLane1, in), clipped);
      _mm_store_pd(&f[2 * m], _mm_add_pd(afterClip.Run(sum), offset));

      // Stage 1's part on sample t - 1: up to the first clipper.
      double s = sh[2 * m + 2];
      doubleInY = doubleInG * s - doubleInM * doubleInY;
      double c = doubleInY + 1e-20;
      doubleHighY = doubleHighG * c - doubleHighM * doubleHighY;
      double h1 = c - doubleHighY + 1e-20;
      // (first clipper on t - 1, second on t - 2)
      __m128d doubleClipped = SoftClipPair(_mm_set_pd(d1[m], doubleClipGain * h1));
      d1[m + 1] = _mm_cvtsd_f64(doubleClipped);

      __m128d d2 = _mm_unpackhi_pd(doubleClipped, doubleClipped);
      __m128d bands = doubleOut.Run(d2);  // (low-pass, the low-pass the high-pass subtracts)
      double d2s = _mm_cvtsd_f64(d2);
      double mid = _mm_cvtsd_f64(bands) + 1e-20;
      double k = d2s - _mm_cvtsd_f64(_mm_unpackhi_pd(bands, bands)) + 1e-20;
      scratch.c[m] = (k * (-0.07) + mid) * 0.6;
    }
    // Stage 1's sections on sample t - 1.
    _mm_store_pd(&bl[2 * (t - 1)], lowPassPair.Run(_mm_load_pd(&sh[2 * (t - 1)])));
    // Stage 0 on sample t.
    _mm_store_pd(&sh[2 * t], inputPair.Run(_mm_set1_pd(scratch.x[t])));
  }

  inputPair.Store(biquads, kInputLowPass, kGainHighPass);
  lowPassPair.Store(biquads, kBlendLowPass, kGainLowPass);
  shelfPair.Store(biquads, kBlendShelf, kBand9700);
  bandPair.Store(biquads, kBand400, kBand7500);
  afterClip.Store(lowPasses, 0, lowPasses, 3);
  doubleOut.Store(lowPasses, 2, highPasses, 2);
  lp.y[1] = doubleInY;
  hp.y[1] = doubleHighY;
  hp.y[0] = blendHighY;
}

void PedalChain::ProcessChunk(const double* in0, const double* in1, double* out0, double* out1, int n,
                              int& noiseIndex) {
  for (int i = 0; i < n; ++i) {
    scratch.x[i] = (in1[i] + in0[i]) + noiseTable[noiseIndex];
    // Blocks longer than the table reuse it from the start.
    if (++noiseIndex == kNoiseTableLength) noiseIndex = 0;
  }
  const int lastStep = n + kFrontStages - 1;
  int t = 0;
  for (; t < kFrontStages - 1 && t < lastStep; ++t) FrontEdgeStep(t, n);
  if (t < n) {
    FrontSteadySteps(t, n);
    t = n;
  }
  for (; t < lastStep; ++t) FrontEdgeStep(t, n);

  // Tone stack and cabinet: sections 8 to 25.
  CascadeWavefront<2>::Run(biquads, 8, scratch.y, n, scratch.coefficients);
  CascadeWavefront<2>::Run(biquads, 12, scratch.y, n, scratch.coefficients);
  CascadeWavefront<2>::Run(biquads, 16, scratch.y, n, scratch.coefficients);
  CascadeWavefront<3>::Run(biquads, 20, scratch.y, n, scratch.coefficients);
  for (int i = 0; i < n; ++i) {
    out1[i] = scratch.y[i];
    out0[i] = scratch.y[i];
  }
}

void PedalChain::ProcessBlock(const double* const* inputs, double* const* outputs, int frameCount) {
  const double* in0 = inputs[0];
  const double* in1 = inputs[1];
  double* out0 = outputs[0];
  double* out1 = outputs[1];
  if (!effectOn) {
    // Input i is read before output i is written, so in-place buffers work.
    for (int i = 0; i < frameCount; ++i) {
      double v = in1[i] + in0[i];
      out1[i] = v;
      out0[i] = v;
    }
    return;
  }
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
