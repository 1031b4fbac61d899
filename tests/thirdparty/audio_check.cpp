// Makes the short test inputs for the third-party runs and checks what came out:
//   audio_check make FILE CHANNELS FRAMES RATE
//       channel c is a sine of 110 * (c + 2) Hz at a quarter of full scale
//   audio_check check IN OUT CHANNELS [GAIN]
//       OUT has CHANNELS channels and IN's length and rate, every sample finite; with a
//       GAIN, channel c is GAIN times IN's channel c (IN's only channel for a mono IN)
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Audio {
  int channels = 0;
  int rate = 0;
  std::vector<double> samples;  // interleaved
  std::size_t Frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

bool Read(const char* path, Audio* audio) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file) {
    std::fprintf(stderr, "audio_check: cannot read %s\n", path);
    return false;
  }
  audio->channels = info.channels;
  audio->rate = info.samplerate;
  audio->samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_double(file, audio->samples.data(), info.frames);
  sf_close(file);
  return read == info.frames;
}

int Make(const char* path, int channels, int frames, int rate) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (!file) return 1;
  const double kPi = 3.14159265358979323846;
  std::vector<double> samples(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] = 0.25 * std::sin(2 * kPi * 110.0 * (c + 2) * i / rate);
  }
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  sf_close(file);
  return written == frames ? 0 : 1;
}

int Check(const char* inPath, const char* outPath, int channels, const char* gain) {
  Audio in, out;
  if (!Read(inPath, &in) || !Read(outPath, &out)) return 1;
  if (out.channels != channels || out.Frames() != in.Frames() || out.rate != in.rate) {
    std::fprintf(stderr, "audio_check: %s has %d channels, %zu frames at %d Hz; expected %d, %zu at %d\n", outPath,
                 out.channels, out.Frames(), out.rate, channels, in.Frames(), in.rate);
    return 1;
  }
  double worst = 0.0;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    for (int c = 0; c < out.channels; ++c) {
      const double v = out.samples[i * out.channels + c];
      if (!std::isfinite(v)) {
        std::fprintf(stderr, "audio_check: channel %d frame %zu is not finite\n", c, i);
        return 1;
      }
      if (gain) {
        const int source = in.channels == 1 ? 0 : c;
        worst = std::max(worst, std::fabs(v - std::atof(gain) * in.samples[i * in.channels + source]));
      }
    }
  }
  // Single-precision arithmetic on a quarter-scale signal: errors stay near 1e-8.
  if (worst > 1e-6) {
    std::fprintf(stderr, "audio_check: output differs from %s times the input by up to %g\n", gain, worst);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make" && argc == 6) return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (command == "check" && (argc == 5 || argc == 6))
    return Check(argv[2], argv[3], std::atoi(argv[4]), argc == 6 ? argv[5] : nullptr);
  std::fprintf(stderr,
               "usage: audio_check make FILE CHANNELS FRAMES RATE\n"
               "       audio_check check IN OUT CHANNELS [GAIN]\n");
  return 2;
}
