// Two cascade wavefronts over the same buffer, the second taking the first's
// output: the second's step u runs right after the first's step u + kLag,
// which finished sample u. Their steady steps run in one loop, so the two
// wavefronts' independent work fills each other's waits: one step of a
// wavefront is bounded by one section's in-to-out latency, far longer than
// its share of the arithmetic. A buffer too short for that runs through
// one wavefront and then the other.
#pragma once

template <class First, class Second>
void RunInTandem(First& a, Second& b) {
  constexpr int kLag = First::kSteps + 1;
  // (t - kLag) % 3 for t >= kLag, as a constant offset.
  constexpr int kSlotShift = (3 - kLag % 3) % 3;
  // The second's ramp needs the first's samples 0 .. Second::kSteps - 1.
  constexpr int kTogether = kLag + Second::kSteps;
  const int n = a.Length();
  if (n <= kTogether) {
    a.Run();
    b.Run();
    return;
  }
  typename First::Outputs aOut{};
  typename Second::Outputs bOut{};
  a.RampUp();
  a.BeginSteady(First::kSteps, aOut);
  a.Steps(First::kSteps, kTogether, aOut);
  b.RampUp();
  b.BeginSteady(Second::kSteps, bOut);
  int t = kTogether;
  for (; t < n && t % 3 != 0; ++t) {
    a.StepInSlot(t, aOut);
    b.StepInSlot(t - kLag, bOut);
  }
  for (; t + 2 < n; t += 3) {
    a.template Step<0>(t, aOut);
    b.template Step<kSlotShift>(t - kLag, bOut);
    a.template Step<1>(t + 1, aOut);
    b.template Step<(kSlotShift + 1) % 3>(t + 1 - kLag, bOut);
    a.template Step<2>(t + 2, aOut);
    b.template Step<(kSlotShift + 2) % 3>(t + 2 - kLag, bOut);
  }
  for (; t < n; ++t) {
    a.StepInSlot(t, aOut);
    b.StepInSlot(t - kLag, bOut);
  }
  a.EndSteady(n, aOut);
  a.RampDown();
  b.Steps(n - kLag, n, bOut);
  b.EndSteady(n, bOut);
  b.RampDown();
}
