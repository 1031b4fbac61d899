// Block sizes the benchmarks run at, and the least of repeated runs as a
// statistic of its own.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// On a shared machine the least of several repetitions (run with
// --benchmark_repetitions=N) is the figure least disturbed by other work.
inline double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

inline void BlockSizes(benchmark::internal::Benchmark* b) {
  for (int frames : {32, 64, 512, 4096}) b->Arg(frames);
  b->ComputeStatistics("min", Least);
}

inline void QuietBlockSizes(benchmark::internal::Benchmark* b) {
  for (int frames : {64, 512}) b->Arg(frames);
  b->ComputeStatistics("min", Least);
}
