// Two cascade wavefronts over the same buffer, the second taking the first's
// output: the second's step u runs right after the first's step u + kLag,
// which finished sample u. Steps of both that are steady run in one loop, so
// the two wavefronts' independent work fills each other's waits: one step of
// a wavefront is bounded by one section's in-to-out latency, far longer than
// its share of the arithmetic.
#pragma once

#include <algorithm>

template <class First, class Second>
void RunInTandem(First& a, Second& b) {
  constexpr int kLag = First::kSteps + 1;
  // (t - kLag) % 3 for t >= kLag, as a constant offset.
  constexpr int kSlotShift = (3 - kLag % 3) % 3;
  const int end = kLag + b.StepCount();
  bool aSteady = false, bSteady = false;
  typename First::Outputs aOut{};
  typename Second::Outputs bOut{};
  int t = 0;
  while (t < end) {
    const int u = t - kLag;
    // Until the next step where either wavefront enters or leaves its steady part.
    int stop = end;
    for (int change :
         {First::kSteps, a.StepCount() - First::kSteps, kLag + Second::kSteps, kLag + b.StepCount() - Second::kSteps}) {
      if (change > t) stop = std::min(stop, change);
    }
    if (a.Steady(t) != aSteady) {
      aSteady = !aSteady;
      aSteady ? a.BeginSteady(t, aOut) : a.EndSteady(t, aOut);
    }
    if (b.Steady(u) != bSteady) {
      bSteady = !bSteady;
      bSteady ? b.BeginSteady(u, bOut) : b.EndSteady(u, bOut);
    }
    if (aSteady && bSteady) {
      for (; t < stop && t % 3 != 0; ++t) {
        a.StepInSlot(t, aOut);
        b.StepInSlot(t - kLag, bOut);
      }
      for (; t + 2 < stop; t += 3) {
        a.template Step<0>(t, aOut);
        b.template Step<kSlotShift>(t - kLag, bOut);
        a.template Step<1>(t + 1, aOut);
        b.template Step<(kSlotShift + 1) % 3>(t + 1 - kLag, bOut);
        a.template Step<2>(t + 2, aOut);
        b.template Step<(kSlotShift + 2) % 3>(t + 2 - kLag, bOut);
      }
    }
    for (; t < stop; ++t) {
      if (aSteady) {
        a.StepInSlot(t, aOut);
      } else if (t < a.StepCount()) {
        a.EdgeStep(t);
      }
      if (bSteady) {
        b.StepInSlot(t - kLag, bOut);
      } else if (t >= kLag) {
        b.EdgeStep(t - kLag);
      }
    }
  }
}
