// Files for holding a third-party host's render against our own:
//   render_check signal OUT.wav FRAMES LEAD [RATE]   a stereo float test clip after LEAD frames of
//       silence, at RATE Hz (48000 unless given)
//   render_check split IN.wav LEFT.wav RIGHT.wav   IN's two channels as mono files
//   render_check frames FILE                 prints FILE's length in frames
//   render_check head IN.wav OUT.wav FRAMES   IN's first FRAMES frames
//   render_check sum IN.wav OUT.wav           both outputs the float sum of IN's two channels
//   render_check compare EXPECTED.wav ACTUAL.wav [LEAD [ULPS]]
//       ACTUAL must equal EXPECTED from frame LEAD on, bit for bit or within
//       ULPS representable floats, and both be silent before it; prints the
//       figures either way.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultRate = 48000;

struct Audio {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
  std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

bool Read(const char* path, Audio* audio) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file) {
    std::fprintf(stderr, "render_check: cannot read %s: %s\n", path, sf_strerror(nullptr));
    return false;
  }
  audio->channels = info.channels;
  audio->rate = info.samplerate;
  audio->samples.assign(static_cast<std::size_t>(info.frames * info.channels), 0.0f);
  const sf_count_t read = sf_readf_float(file, audio->samples.data(), info.frames);
  sf_close(file);
  if (read != info.frames) {
    std::fprintf(stderr, "render_check: %s could not be read whole\n", path);
    return false;
  }
  return true;
}

bool WriteFloatWav(const char* path, const Audio& audio) {
  SF_INFO info{};
  info.samplerate = audio.rate;
  info.channels = audio.channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "render_check: cannot write %s: %s\n", path, sf_strerror(nullptr));
    return false;
  }
  const auto frames = static_cast<sf_count_t>(audio.Frames());
  const bool whole = sf_writef_float(file, audio.samples.data(), frames) == frames;
  sf_close(file);
  return whole;
}

// A plucked string (noise circulating in a damped delay line), so the clip has
// attacks, decays and a full spectrum like a guitar's.
std::vector<float> Pluck(std::size_t frames, int rate, double frequency, std::uint32_t seed, double loudness) {
  std::vector<double> line(static_cast<std::size_t>(rate / frequency));
  for (double& v : line) {
    seed = seed * 1664525u + 1013904223u;
    v = (static_cast<double>(seed >> 8) / 16777216.0 * 2.0 - 1.0) * loudness;
  }
  std::vector<float> out(frames);
  double previous = 0.0;
  std::size_t position = 0;
  for (float& s : out) {
    const double current = line[position];
    line[position] = (current + previous) * 0.4985;
    previous = current;
    position = (position + 1) % line.size();
    s = static_cast<float>(current);
  }
  return out;
}

int Signal(const char* path, long frames, long lead, int rate) {
  if (frames <= 0 || lead < 0 || rate <= 0) return 2;
  Audio audio;
  audio.channels = 2;
  audio.rate = rate;
  audio.samples.assign(static_cast<std::size_t>(2 * (frames + lead)), 0.0f);
  // Left and right differ (two strings a fifth apart, the right one struck
  // later), so a host that drops or swaps a channel shows in the sum.
  const std::vector<float> left = Pluck(static_cast<std::size_t>(frames), rate, 110.0, 7u, 0.4);
  const std::vector<float> right = Pluck(static_cast<std::size_t>(frames), rate, 164.81, 99u, 0.3);
  const std::size_t rightStart = static_cast<std::size_t>(frames) / 4;
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
    const std::size_t at = static_cast<std::size_t>(lead) + i;
    audio.samples[2 * at] = left[i];
    if (i >= rightStart) audio.samples[2 * at + 1] = right[i - rightStart];
  }
  return WriteFloatWav(path, audio) ? 0 : 1;
}

int Split(const char* inPath, const char* leftPath, const char* rightPath) {
  Audio in;
  if (!Read(inPath, &in)) return 1;
  if (in.channels != 2) {
    std::fprintf(stderr, "render_check: %s is not stereo\n", inPath);
    return 1;
  }
  Audio left, right;
  left.channels = right.channels = 1;
  left.rate = right.rate = in.rate;
  for (std::size_t i = 0; i < in.Frames(); ++i) {
    left.samples.push_back(in.samples[2 * i]);
    right.samples.push_back(in.samples[2 * i + 1]);
  }
  return WriteFloatWav(leftPath, left) && WriteFloatWav(rightPath, right) ? 0 : 1;
}

int Head(const char* inPath, const char* outPath, long frames) {
  Audio audio;
  if (!Read(inPath, &audio)) return 1;
  if (frames < 0 || static_cast<std::size_t>(frames) > audio.Frames()) return 2;
  audio.samples.resize(static_cast<std::size_t>(frames) * audio.channels);
  return WriteFloatWav(outPath, audio) ? 0 : 1;
}

int Sum(const char* inPath, const char* outPath) {
  Audio in;
  if (!Read(inPath, &in)) return 1;
  if (in.channels != 2) {
    std::fprintf(stderr, "render_check: %s is not stereo\n", inPath);
    return 1;
  }
  Audio out = in;
  for (std::size_t i = 0; i < in.Frames(); ++i) {
    const float sum = in.samples[2 * i] + in.samples[2 * i + 1];
    out.samples[2 * i] = sum;
    out.samples[2 * i + 1] = sum;
  }
  return WriteFloatWav(outPath, out) ? 0 : 1;
}

// Differences within the lead: the anti-denormal noise there depends on how
// often the process has reset an instance, so only its size is held.
constexpr double kLeadLimit = 1e-9;

// How many representable floats lie between a and b (0 when bit-identical).
std::int64_t UlpDistance(float a, float b) {
  auto ordered = [](float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) : static_cast<std::int64_t>(bits);
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

int Compare(const char* expectedPath, const char* actualPath, long lead, std::int64_t ulps) {
  Audio expected, actual;
  if (!Read(expectedPath, &expected) || !Read(actualPath, &actual)) return 1;
  if (expected.channels != actual.channels || expected.Frames() != actual.Frames() || expected.rate != actual.rate) {
    std::printf("shape differs: expected %zu frames x %d channels at %d Hz, got %zu x %d at %d Hz\n", expected.Frames(),
                expected.channels, expected.rate, actual.Frames(), actual.channels, actual.rate);
    return 1;
  }
  if (lead < 0 || static_cast<std::size_t>(lead) > expected.Frames()) return 2;
  const std::size_t leadSamples = static_cast<std::size_t>(lead) * expected.channels;
  double leadPeak = 0.0, peak = 0.0, maxDifference = 0.0;
  std::size_t differing = 0, firstDifference = 0;
  std::int64_t maxUlps = 0;
  for (std::size_t i = 0; i < actual.samples.size(); ++i) {
    const float want = expected.samples[i], got = actual.samples[i];
    if (i < leadSamples) {
      leadPeak = std::fmax(leadPeak, std::fmax(std::fabs(want), std::fabs(got)));
      continue;
    }
    peak = std::fmax(peak, std::fabs(static_cast<double>(want)));
    if (std::memcmp(&want, &got, sizeof want) != 0) {
      if (differing++ == 0) firstDifference = i / actual.channels;
      maxDifference = std::fmax(maxDifference, std::fabs(static_cast<double>(want) - got));
      maxUlps = std::max(maxUlps, UlpDistance(want, got));
    }
  }
  std::printf("lead %ld frames, peak %.3g; then %zu frames x %d channels, peak %.4f: ", lead, leadPeak,
              expected.Frames() - static_cast<std::size_t>(lead), actual.channels, peak);
  if (differing == 0) {
    std::printf("bit-identical\n");
  } else {
    std::printf("%zu samples differ (first at frame %zu), largest difference %.3g (%lld ulp)\n", differing,
                firstDifference, maxDifference, static_cast<long long>(maxUlps));
  }
  return maxUlps <= ulps && leadPeak < kLeadLimit ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: render_check signal OUT.wav FRAMES LEAD [RATE]\n"
               "       render_check split IN.wav LEFT.wav RIGHT.wav\n"
               "       render_check frames FILE\n"
               "       render_check head IN.wav OUT.wav FRAMES\n"
               "       render_check sum IN.wav OUT.wav\n"
               "       render_check compare EXPECTED.wav ACTUAL.wav [LEAD [ULPS]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "signal" && (argc == 5 || argc == 6)) {
    return Signal(argv[2], std::atol(argv[3]), std::atol(argv[4]), argc == 6 ? std::atoi(argv[5]) : kDefaultRate);
  }
  if (command == "split" && argc == 5) return Split(argv[2], argv[3], argv[4]);
  if (command == "frames" && argc == 3) {
    Audio audio;
    if (!Read(argv[2], &audio)) return 1;
    std::printf("%zu\n", audio.Frames());
    return 0;
  }
  if (command == "head" && argc == 5) return Head(argv[2], argv[3], std::atol(argv[4]));
  if (command == "sum" && argc == 4) return Sum(argv[2], argv[3]);
  if (command == "compare" && argc >= 4 && argc <= 6) {
    return Compare(argv[2], argv[3], argc >= 5 ? std::atol(argv[4]) : 0, argc == 6 ? std::atoll(argv[5]) : 0);
  }
  return Usage();
}
