// ostrabel-host render: an audio file in, through the plug-in's VST entry
// point, an audio file out (WAV, FLAC, AIFF: whatever libsndfile reads and
// writes, chosen by the output file's extension).
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "block_runner.h"
#include "call_order.h"
#include "channel_map.h"
#include "command_line.h"

namespace {

// Command-line choices for render; the optional fields left empty take the call order's defaults
// later in Render.
struct RenderOptions {
  std::string plugin, input, output;
  CallOrder calls = CallOrder::Ours;
  std::optional<std::int32_t> blockSize;  // the call order's own unless given
  std::optional<ProcessPath> path;
  MonoInput mono = MonoInput::Auto;
  OutputChoice outputs = OutputChoice::All;
  StateOptions state;
};

// False for an option without its value, an unknown "--" word, a bad value, or a positional count
// other than three (plugin, input, output).
bool ParseRender(const std::vector<std::string>& args, RenderOptions* options) {
  std::vector<std::string> positional;
  bool ok = true;
  for (std::size_t i = 0; i < args.size() && ok; ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--block" && hasValue) {
      // atoi gives 0 for text that is not a number, and the check that follows rejects 0.
      options->blockSize = std::atoi(args[++i].c_str());
      ok = *options->blockSize > 0;
    } else if (a == "--calls" && hasValue) {
      ok = ParseCallOrder(args[++i], &options->calls);
    } else if (a == "--path" && hasValue) {
      options->path = ParsePath(args[++i], &ok);
    } else if (a == "--mono-input" && hasValue) {
      ok = ParseMonoInput(args[++i], &options->mono);
    } else if (a == "--outputs" && hasValue) {
      ok = ParseOutputChoice(args[++i], &options->outputs);
    } else if (!TakeStateOption(args, &i, &options->state, &ok)) {
      ok = a.rfind("--", 0) != 0;
      positional.push_back(a);
    }
  }
  if (!ok || positional.size() != 3) return false;
  options->plugin = positional[0];
  options->input = positional[1];
  options->output = positional[2];
  return true;
}

// Chooses by the text after the last dot, case-sensitively: flac and aif/aiff give 24-bit PCM and
// wav gives 32-bit float; anything else, including "WAV" or no extension, reuses the input file's
// format.
int OutputFormat(const std::string& path, int inputFormat) {
  const std::size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (ext == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  if (ext == "aif" || ext == "aiff") return SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
  if (ext == "wav") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  return inputFormat;
}

bool ReadPlanes(const std::string& path, SF_INFO* info, Planes* planes) {
  SNDFILE* in = sf_open(path.c_str(), SFM_READ, info);
  if (!in) {
    Fail("cannot read " + path + ": " + sf_strerror(nullptr));
    return false;
  }
  const sf_count_t frames = info->frames;
  const int channels = info->channels;
  // Rejects a negative frame count and any count above INT32_MAX before the buffer is sized from
  // it.
  if (frames < 0 || frames > INT32_MAX) {
    sf_close(in);
    Fail(path + " is too long");
    return false;
  }
  // The whole file sits in one interleaved buffer of frames * channels doubles, so memory grows
  // with the file's length.
  std::vector<double> interleaved(static_cast<std::size_t>(frames * channels));
  const sf_count_t read = sf_readf_double(in, interleaved.data(), frames);
  sf_close(in);
  // A short read fails the whole render instead of processing part of the file.
  if (read != frames) {
    Fail(path + " could not be read whole");
    return false;
  }
  // Splits the buffer into one plane per channel; sample i of channel c is at i * channels + c, so
  // in stereo frame 3 of channel 1 is element 7.
  planes->assign(static_cast<std::size_t>(channels), std::vector<double>(static_cast<std::size_t>(frames)));
  for (sf_count_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) (*planes)[c][i] = interleaved[i * channels + c];
  }
  return true;
}

bool WritePlanes(const std::string& path, int sampleRate, int inputFormat, const Planes& planes,
                 const std::vector<int>& sources) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  // The file gets one channel per selected source, not one per plug-in output.
  info.channels = static_cast<int>(sources.size());
  info.format = OutputFormat(path, inputFormat);
  // Checked before opening, so a channel count the format cannot hold fails with a hint before the
  // file is opened for writing.
  if (!sf_format_check(&info)) {
    Fail("cannot write " + std::to_string(info.channels) + " channels into " + path +
         " in its format; use a .wav file or --outputs stereo");
    return false;
  }
  SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!out) {
    Fail("cannot write " + path + ": " + sf_strerror(nullptr));
    return false;
  }
  // Each sources[c] indexes planes and must be below planes.size(); every plane is taken to be as
  // long as the first.
  const std::size_t frames = planes.empty() ? 0 : planes[0].size();
  std::vector<double> interleaved(frames * sources.size());
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t c = 0; c < sources.size(); ++c) interleaved[i * sources.size() + c] = planes[sources[c]][i];
  }
  // Makes libsndfile clip samples outside ±1.0 when it converts to the integer formats, instead of
  // letting them wrap.
  sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_writef_double(out, interleaved.data(), static_cast<sf_count_t>(frames));
  sf_close(out);
  if (written != static_cast<sf_count_t>(frames)) {
    Fail(path + " could not be written whole");
    return false;
  }
  return true;
}

}  // namespace

const char* RenderUsage() {
  return "  ostrabel-host render PLUGIN IN OUT [--block N] [--path auto|double|float|accumulate]\n"
         "                       [--mono-input auto|all|first] [--outputs all|stereo] [--calls ours|lmms] [state]\n"
         "      an audio file through the plug-in (WAV, FLAC, AIFF by OUT's extension); file channel i\n"
         "      feeds input i, inputs beyond the file are silent; a mono file feeds every input, or only\n"
         "      the first (auto: the first when the plug-in can work in mono); every output is written\n"
         "      (or only the first two); the auto path is double precision when the plug-in has it;\n"
         "      --calls lmms starts, sets the state and renders as LMMS 1.2 does (blocks of 256 frames\n"
         "      and the float path unless given)\n";
}

// Reads the whole input, opens and starts the plug-in at the file's rate, processes in slices and
// writes the chosen outputs; it returns 2 for bad usage and 1 or Fail's result for other failures.
int Render(const std::vector<std::string>& args) {
  RenderOptions options;
  if (!ParseRender(args, &options)) {
    std::cerr << "usage:\n" << RenderUsage() << kStateOptionsUsage;
    return 2;
  }
  SF_INFO inInfo{};
  Planes input;
  if (!ReadPlanes(options.input, &inInfo, &input)) return 1;
  const std::size_t frames = input.empty() ? 0 : input[0].size();
  // An explicit --block wins; otherwise the call order supplies its default, 256 under lmms
  // according to the usage text.
  const std::int32_t blockSize = options.blockSize.value_or(DefaultBlockSize(options.calls));
  OpenedPlugin plugin;
  if (!OpenPlugin(options.plugin, &plugin, inInfo.samplerate, blockSize) || !RefuseInstrument(plugin)) {
    return 1;
  }
  const AEffect& effect = *plugin->Effect();
  ProcessPath path;
  std::string error;
  if (!ChannelCountsUsable(effect, &error) ||
      !ResolvePath(effect, options.path.value_or(DefaultPath(options.calls)), &path, &error))
    return Fail(error);
  if (effect.numOutputs <= 0) return Fail("the plug-in has no audio outputs: nothing to render");
  // Notes unused file channels only when there are more than max(inputs, 1); a negative input
  // count skips the note.
  if (inInfo.channels > std::max(effect.numInputs, 1) && effect.numInputs >= 0) {
    std::cerr << "ostrabel-host: note: the plug-in has " << effect.numInputs << " input(s); channels beyond that of "
              << options.input << " are not used\n";
  }

  plugin.host.recording = false;
  if (!StartWithState(*plugin, options.calls, inInfo.samplerate, blockSize, options.state)) return 1;
  BlockRunner runner(*plugin, path, blockSize);
  const std::vector<int> inputSources =
      InputSources(inInfo.channels, runner.NumInputs(), ResolveMonoInput(options.mono, effect.flags));
  Planes output(static_cast<std::size_t>(runner.NumOutputs()), std::vector<double>(frames, 0.0));

  // Slices of about a second, so that long files show progress; whole blocks,
  // so that every block but the file's last is full, as in a host's engine.
  const auto start = std::chrono::steady_clock::now();
  const std::size_t block = static_cast<std::size_t>(blockSize);
  // One slice is the whole blocks in a second of audio, and at least one block: at 44100 Hz with
  // 512-frame blocks, 44100 / 512 = 86, so the slice is 86 * 512 = 44032 frames.
  const std::size_t slice = std::max<std::size_t>(static_cast<std::size_t>(inInfo.samplerate) / block, 1) * block;
  // Progress shows only for files longer than thirty slices, about thirty seconds of audio.
  const bool showProgress = frames > 30 * slice;
  for (std::size_t first = 0; first < frames; first += slice) {
    // Only the last slice can be shorter than slice.
    const std::size_t n = std::min(slice, frames - first);
    runner.Run(input, inputSources, first, n, &output);
    if (showProgress) std::fprintf(stderr, "\rrendering %3d%%", static_cast<int>(100.0 * (first + n) / frames));
  }
  if (showProgress) std::fprintf(stderr, "\n");
  // The time is taken before stopping and writing, so the speed reported covers processing only.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  StopInOrder(*plugin, options.calls);

  const std::vector<int> outputSources = OutputSources(runner.NumOutputs(), options.outputs);
  if (!WritePlanes(options.output, inInfo.samplerate, inInfo.format, output, outputSources)) return 1;
  // Audio length is frames / sample rate; with zero elapsed time the realtime factor prints as 0.
  const double audioSeconds = double(frames) / inInfo.samplerate;
  std::printf("rendered %s: %.2f s of audio at %d Hz, %zu channel(s), %s path, in %.3f s (%.0fx realtime)\n",
              options.output.c_str(), audioSeconds, inInfo.samplerate, outputSources.size(), PathName(path), seconds,
              seconds > 0 ? audioSeconds / seconds : 0.0);
  return 0;
}
