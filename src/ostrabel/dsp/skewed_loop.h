// Drives a loop of kStages stages skewed in time: at step t stage j works on
// sample t - j of n, so within a step the stages do not wait for each other
// and their recurrences overlap. Steps where some stage's sample lies outside
// 0 .. n - 1 (the first and last kStages - 1) go to edge(t), which runs only
// the stages that have one; the steps in between go to steady(begin, end) in
// one call.
#pragma once

template <int kStages, class Edge, class Steady>
void RunSkewed(int n, Edge&& edge, Steady&& steady) {
  const int last = n + kStages - 1;
  int t = 0;
  for (; t < kStages - 1 && t < last; ++t) edge(t);
  if (t < n) {
    steady(t, n);
    t = n;
  }
  for (; t < last; ++t) edge(t);
}
