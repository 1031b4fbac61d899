// Drives a loop of kStages stages skewed in time: at step t stage j works on
// sample t - j of n, so within a step the stages do not wait for each other
// and their recurrences overlap. loop.Step<kParity, kEdge>(t) runs step t,
// with kParity = t % 2 (the section pairs' slots take turns with it). The
// first and last kStages - 1 steps are edge steps (kEdge), where only the
// stages whose sample lies in 0 .. n - 1 run; the steps in between run two
// at a time, with no such checks.
#pragma once

template <int kStages, class Loop>
void RunSkewed(Loop& loop, int n) {
  auto edge = [&loop](int t) {
    if (t % 2 == 0) {
      loop.template Step<0, true>(t);
    } else {
      loop.template Step<1, true>(t);
    }
  };
  constexpr int kFirstSteady = (kStages - 1) + (kStages - 1) % 2;  // even, so that pairs of steps start on slot 0
  const int last = n + kStages - 1;
  int t = 0;
  for (; t < kFirstSteady && t < last; ++t) edge(t);
  for (; t + 1 < n; t += 2) {
    loop.template Step<0, false>(t);
    loop.template Step<1, false>(t + 1);
  }
  for (; t < last; ++t) edge(t);
}
