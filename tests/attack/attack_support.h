// What the attack programs share: a small seeded generator, junk values of
// every kind a host could pass, and the report of a failing seed.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vst/entry_point.h"

// splitmix64: the same sequence on every machine for a given seed.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  std::int64_t Below(std::int64_t n) { return n > 0 ? std::int64_t(Next() % std::uint64_t(n)) : 0; }
  bool Percent(int p) { return Below(100) < p; }
  double Unit() { return double(Next() >> 11) * 0x1p-53; }  // 0 .. 1
  double Signed() { return Unit() * 2.0 - 1.0; }            // -1 .. 1
  template <class T, std::size_t N>
  T Pick(const T (&values)[N]) {
    return values[Below(N)];
  }

 private:
  std::uint64_t state_;
};

inline std::int32_t JunkInt32(Rng& rng) {
  static const std::int32_t kValues[] = {0, 1, -1, 2, 5, 6, 7, 15, 16, 17, 23, 24, 64, 255, 1024, INT32_MIN, INT32_MAX};
  return rng.Percent(70) ? rng.Pick(kValues) : std::int32_t(rng.Next());
}

inline VstIntPtr JunkIntPtr(Rng& rng) {
  static const VstIntPtr kValues[] = {0,
                                      1,
                                      -1,
                                      2,
                                      7,
                                      16,
                                      64,
                                      512,
                                      8192,
                                      0x10000,
                                      INT32_MAX,
                                      INT32_MIN,
                                      std::numeric_limits<VstIntPtr>::max(),
                                      std::numeric_limits<VstIntPtr>::min()};
  return rng.Percent(70) ? rng.Pick(kValues) : VstIntPtr(rng.Next());
}

inline float JunkFloat(Rng& rng) {
  static const float kValues[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  0.5f,
                                  0.25f,
                                  1e-40f,
                                  1e-30f,
                                  FLT_MAX,
                                  -FLT_MAX,
                                  1e9f,
                                  44100.0f,
                                  48000.0f,
                                  96000.0f,
                                  8000.0f,
                                  1.0001f,
                                  2.0f,
                                  -0.5f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
  return rng.Percent(75) ? rng.Pick(kValues) : float(rng.Signed() * 4.0);
}

// A text of the given length in heap memory of exactly that size: with a
// terminator as its last byte, or without one.
inline std::vector<char> JunkText(Rng& rng, std::size_t length, bool terminated) {
  std::vector<char> text(length + (terminated ? 1 : 0));
  for (std::size_t i = 0; i < length; ++i) text[i] = char(rng.Percent(80) ? 'a' + rng.Below(26) : 1 + rng.Below(255));
  if (terminated) text[length] = '\0';
  return text;
}

// One audio sample of the chosen kind; float hosts get it rounded to float.
inline double JunkSample(Rng& rng, int kind, std::int64_t frame) {
  const double inf = std::numeric_limits<double>::infinity();
  switch (kind) {
    case 0:
      return 0.0;
    case 1:
      return rng.Signed();
    case 2:
      return (frame % 64) < 32 ? 0.9 : -0.9;  // loud square wave
    case 3:
      return std::numeric_limits<double>::quiet_NaN();
    case 4:
      return frame % 2 ? inf : -inf;
    case 5:
      return frame % 2 ? 1e30 : -1e30;
    case 6:
      return frame % 3 ? DBL_MAX : -1e300;
    case 7:
      return double(FLT_MAX);
    case 8:
      return (frame % 2 ? 1.0 : -1.0) * 1e-310;  // denormal
    case 9:
      return 1000.0 * rng.Signed();
    case 10:
      return 1e-39;  // a float denormal
    default: {       // every kind mixed, sample by sample
      static const double kMixed[] = {0.0, 1.0, -1.0, 1e30, inf, -inf, 1e-310, 1e300, 0.5, -1000.0};
      return rng.Percent(1) ? std::numeric_limits<double>::quiet_NaN() : rng.Pick(kMixed) * rng.Unit();
    }
  }
}
constexpr int kSampleKinds = 12;

inline double Seconds(std::int64_t ticks) {
  return double(ticks) / 1e9;
}
