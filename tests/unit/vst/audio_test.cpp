/*
 * Checks how the effect's three audio callbacks move samples between host buffers and the effect's
 * double-precision processor. HostBuffers owns two input and two output channels in both
 * precisions, fills the inputs with exact ramps and the outputs with a marker value, and runs one
 * callback. The fixture's processor writes twice the input plus half the channel index and records
 * the buffer pointers of each call in seen_. Tests compare host outputs sample by sample against
 * that formula, with the accumulating path adding in float to what the host buffer held, and vary
 * block size, connected channels and out-of-range results.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vst_fixtures.h"

namespace {

enum class Path { Replacing, Accumulating, Double };

const char* Name(Path path) {
  switch (path) {
    case Path::Replacing:
      return "processReplacing";
    case Path::Accumulating:
      return "process";
    default:
      return "processDoubleReplacing";
  }
}

// Host-side buffers for two channels in each direction, in both precisions.
struct HostBuffers {
  // outputFill marks the host's output: accumulating adds to it, and a sample still holding it was
  // never written.
  explicit HostBuffers(int frames, float outputFill = 0.0f)
      : in{std::vector<float>(frames), std::vector<float>(frames)},
        out{std::vector<float>(frames, outputFill), std::vector<float>(frames, outputFill)},
        din{std::vector<double>(frames), std::vector<double>(frames)},
        dout{std::vector<double>(frames, outputFill), std::vector<double>(frames, outputFill)} {
    for (int s = 0; s < frames; ++s) {
      // Both ramps are exact in float: at s 3 they hold 0.01171875 and -0.005859375, so the double
      // copies equal them bit for bit.
      in[0][s] = float(s) / 256.0f;
      in[1][s] = -float(s) / 512.0f;
      din[0][s] = in[0][s];
      din[1][s] = in[1][s];
    }
    for (int c = 0; c < 2; ++c) {
      // The pointer arrays refer into the vectors; a test that replaces a vector must take its
      // pointer again, as the silence test does.
      inputs[c] = in[c].data();
      outputs[c] = out[c].data();
      dinputs[c] = din[c].data();
      doutputs[c] = dout[c].data();
    }
  }

  void Run(AEffect* record, Path path, int frames) {
    switch (path) {
      case Path::Replacing:
        record->processReplacing(record, inputs, outputs, frames);
        break;
      case Path::Accumulating:
        record->process(record, inputs, outputs, frames);
        break;
      case Path::Double:
        record->processDoubleReplacing(record, dinputs, doutputs, frames);
        break;
    }
  }

  // What a channel's host output holds, as double.
  std::vector<double> Output(Path path, int c) const {
    // Float output is widened so one comparison serves all three paths.
    return path == Path::Double ? dout[c] : std::vector<double>(out[c].begin(), out[c].end());
  }

  std::vector<float> in[2], out[2];
  std::vector<double> din[2], dout[2];
  float* inputs[2];
  float* outputs[2];
  double* dinputs[2];
  double* doutputs[2];
};

constexpr Path kPaths[] = {Path::Replacing, Path::Accumulating, Path::Double};

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // out = 2 in + c / 2: exact in single precision for the ramps above
    plugin_.fx->processor = [this](double** in, double** out, std::int32_t n) {
      // Recording pointers lets tests see whether the effect read and wrote the host's memory or
      // other buffers, and at which offsets.
      seen_.push_back({in[0], in[1], out[0], out[1]});
      for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < n; ++s) out[c][s] = 2.0 * in[c][s] + 0.5 * c;
      }
    };
  }

  FakeHost host_;
  Plugin plugin_;
  std::vector<std::vector<double*>> seen_;  // the pointers of every ProcessBlock call
};

TEST_F(AudioTest, ReplacingOverwritesAccumulatingAdds) {
  for (Path path : kPaths) {
    SCOPED_TRACE(Name(path));
    HostBuffers io(32, 1.0f);
    io.Run(plugin_.record, path, 32);
    for (int c = 0; c < 2; ++c) {
      for (int s = 0; s < 32; ++s) {
        const double processed = 2.0 * io.din[c][s] + 0.5 * c;
        // The accumulated sum is formed in float: channel 1, frame 3 processes to 0.48828125, so
        // the host gets 1.48828125.
        const double expected = path == Path::Accumulating ? double(1.0f + float(processed)) : processed;
        ASSERT_EQ(io.Output(path, c)[s], expected) << "channel " << c << " frame " << s;
      }
    }
  }
}

TEST_F(AudioTest, DoublePathHandsTheHostsMemoryToTheEffect) {
  HostBuffers io(16);
  io.Run(plugin_.record, Path::Double, 16);
  ASSERT_EQ(seen_.size(), 1u);
  // One ProcessBlock call whose four pointers are the host's own double buffers, so the double
  // path hands over no copies.
  EXPECT_EQ(seen_[0], (std::vector<double*>{io.dinputs[0], io.dinputs[1], io.doutputs[0], io.doutputs[1]}));
}

TEST_F(AudioTest, SilenceThroughTheAccumulatingPathLeavesTheHostBuffer) {
  plugin_.fx->processor = nullptr;  // the core's own pass-through
  HostBuffers io(16);
  for (auto& channel : io.in) std::fill(channel.begin(), channel.end(), 0.0f);
  // Varied values, a tiny one and negatives included, must survive exactly when silence is added
  // to them.
  io.out[0] = std::vector<float>{0.1f, -0.2f, 0.3f, 1e-20f, 5.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.0f};
  // Assigning the vector may move its storage, so the host pointer is taken again.
  io.outputs[0] = io.out[0].data();
  const std::vector<float> before = io.out[0];
  io.Run(plugin_.record, Path::Accumulating, 16);
  EXPECT_EQ(io.out[0], before);
}

TEST_F(AudioTest, LongBlocksAreProcessedInPiecesOfTheBlockSize) {
  // With a block size of 64, each callback is split into pieces of at most 64 frames, as the cases
  // below list.
  ASSERT_EQ(plugin_.Dispatch(effSetBlockSize, 0, 64), 0);
  const struct {
    int frames;
    std::vector<std::int32_t> pieces;
  } cases[] = {{200, {64, 64, 64, 8}}, {128, {64, 64}}, {64, {64}}, {65, {64, 1}}, {1, {1}}, {0, {0}}};
  for (Path path : kPaths) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(Name(path)) + ", " + std::to_string(c.frames) + " frames");
      plugin_.fx->blocks.clear();
      seen_.clear();
      HostBuffers io(c.frames + 1, 9.0f);  // one frame more than sent: it must stay untouched
      io.Run(plugin_.record, path, c.frames);
      EXPECT_EQ(plugin_.fx->blocks, c.pieces);
      for (int ch = 0; ch < 2; ++ch) {
        const std::vector<double> out = io.Output(path, ch);
        for (int s = 0; s < c.frames; ++s) {
          const double processed = 2.0 * io.din[ch][s] + 0.5 * ch;
          const double expected = path == Path::Accumulating ? double(9.0f + float(processed)) : processed;
          ASSERT_EQ(out[s], expected) << "channel " << ch << " frame " << s;
        }
        EXPECT_EQ(out[c.frames], 9.0) << "channel " << ch << ": frame after the block";
      }
      if (path == Path::Double && c.frames == 200) {
        for (std::size_t k = 0; k < seen_.size(); ++k) {
          // In the double path each piece works on the host's memory in place: piece k starts 64
          // times k frames in, for inputs and outputs alike.
          EXPECT_EQ(seen_[k][0], io.dinputs[0] + 64 * k);
          EXPECT_EQ(seen_[k][3], io.doutputs[1] + 64 * k);
        }
      }
    }
  }
}

TEST_F(AudioTest, DisconnectedInputTakesNoHostPointer) {
  // Input channel 0 is marked disconnected, so the host passes a single buffer, the one for
  // channel 1.
  plugin_.fx->ConnectInputs(0, 1, false);
  for (Path path : kPaths) {
    SCOPED_TRACE(Name(path));
    HostBuffers io(16);
    // the host's first (and only) buffer carries the ramp of channel 1
    float* inputs[] = {io.in[1].data()};
    double* dinputs[] = {io.din[1].data()};
    switch (path) {
      case Path::Replacing:
        plugin_.record->processReplacing(plugin_.record, inputs, io.outputs, 16);
        break;
      case Path::Accumulating:
        plugin_.record->process(plugin_.record, inputs, io.outputs, 16);
        break;
      case Path::Double:
        plugin_.record->processDoubleReplacing(plugin_.record, dinputs, io.doutputs, 16);
        break;
    }
    const std::vector<double> out0 = io.Output(path, 0);
    const std::vector<double> out1 = io.Output(path, 1);
    for (int s = 0; s < 16; ++s) {
      ASSERT_EQ(out0[s], 0.0) << s;  // channel 0 reads silence
      ASSERT_EQ(out1[s], 2.0 * io.din[1][s] + 0.5) << s;
    }
    if (path == Path::Double) {
      // The connected channel reads the host's buffer directly, while the disconnected one reads
      // silence.
      EXPECT_EQ(seen_.back()[1], io.din[1].data());
    }
  }
}

TEST_F(AudioTest, DisconnectedOutputWritesNothing) {
  VstSpeakerArrangement stereoIn{}, monoOut{};
  stereoIn.numChannels = 2;
  monoOut.numChannels = 1;
  // Stereo in, mono out is accepted (the dispatch returns 1), leaving output channel 1
  // disconnected.
  ASSERT_EQ(plugin_.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&stereoIn), &monoOut), 1);
  for (Path path : kPaths) {
    SCOPED_TRACE(Name(path));
    HostBuffers io(16, -7.0f);
    io.Run(plugin_.record, path, 16);
    const std::vector<double> out0 = io.Output(path, 0);
    const std::vector<double> out1 = io.Output(path, 1);
    for (int s = 0; s < 16; ++s) {
      const double processed = 2.0 * io.din[0][s];
      ASSERT_EQ(out0[s], path == Path::Accumulating ? double(-7.0f + float(processed)) : processed) << s;
      // A disconnected output keeps the host's -7 in every path; even the replacing callbacks
      // leave it unwritten.
      ASSERT_EQ(out1[s], -7.0) << s;
    }
  }
}

TEST_F(AudioTest, MonoEffectUsesOneBufferEachWay) {
  // A fresh effect without the fixture's processor passes its input straight through, one buffer
  // each way.
  Plugin mono({.channels = "1-1"});
  float in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  float out[8] = {};
  float* inputs[] = {in};
  float* outputs[] = {out};
  mono.record->processReplacing(mono.record, inputs, outputs, 8);
  EXPECT_EQ(std::vector<float>(out, out + 8), std::vector<float>(in, in + 8));
  double din[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double dout[8] = {};
  double* dinputs[] = {din};
  double* doutputs[] = {dout};
  mono.record->processDoubleReplacing(mono.record, dinputs, doutputs, 8);
  EXPECT_EQ(std::vector<double>(dout, dout + 8), std::vector<double>(din, din + 8));
}

// A host that feeds two inputs and then announces one: the second input is
// silence from then on, whichever callbacks carried the audio before and after.
TEST_F(AudioTest, DisconnectedInputIsSilenceWhateverCameBefore) {
  // Summing both inputs makes a stale second input visible on either output.
  plugin_.fx->processor = [](double** in, double** out, std::int32_t n) {
    for (int s = 0; s < n; ++s) out[0][s] = out[1][s] = in[0][s] + in[1][s];
  };
  VstSpeakerArrangement mono{}, stereo{};
  mono.numChannels = 1;
  stereo.numChannels = 2;
  for (Path before : kPaths) {
    for (Path now : kPaths) {
      SCOPED_TRACE(std::string(Name(before)) + " then " + Name(now));
      plugin_.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&stereo), &stereo);
      HostBuffers loud(16);
      // Channel 1 carries 0.5 in both precisions, so the effect has seen sound there before the
      // switch.
      for (int s = 0; s < 16; ++s) loud.in[1][s] = float(loud.din[1][s] = 0.5);
      loud.Run(plugin_.record, before, 16);

      // Announcing mono disconnects input 1; all nine pairs of callbacks are tried, each starting
      // from stereo again.
      plugin_.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono);
      HostBuffers silent(16);
      for (auto* channel : {&silent.in[0], &silent.in[1]}) std::fill(channel->begin(), channel->end(), 0.0f);
      for (auto* channel : {&silent.din[0], &silent.din[1]}) std::fill(channel->begin(), channel->end(), 0.0);
      silent.Run(plugin_.record, now, 16);
      // Any 0.5 left over from the previous block would show here.
      EXPECT_EQ(silent.Output(now, 0), std::vector<double>(16, 0.0));
    }
  }
}

// Whatever the effect produces, a float host receives finite samples: beyond
// the float range they saturate, a NaN is silence, and every ordinary sample
// arrives exactly as before.
TEST_F(AudioTest, FloatCallbacksHandTheHostOnlyFiniteSamples) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float fnan = std::numeric_limits<float>::quiet_NaN();
  // replaced is what processReplacing must leave and accumulated what process must leave. Worked
  // rows: 1e300 saturates to FLT_MAX before the add, so with -FLT_MAX held the sum is 0; FLT_MAX
  // onto FLT_MAX overflows and saturates again; -0.0 replaces with its sign kept, while 0.0 plus
  // -0.0 accumulates to +0.0; the subnormal 1e-40 is kept, not flushed.
  const struct {
    double produced;
    float held;  // what the host buffer holds before the block
    float replaced, accumulated;
  } cases[] = {
      {1e39, 0.0f, FLT_MAX, FLT_MAX},
      {-1e39, 0.0f, -FLT_MAX, -FLT_MAX},
      {inf, 1.0f, FLT_MAX, FLT_MAX},
      {-inf, 1.0f, -FLT_MAX, -FLT_MAX},
      {1e300, -FLT_MAX, FLT_MAX, 0.0f},
      {nan, 0.25f, 0.0f, 0.25f},
      {-nan, 0.25f, 0.0f, 0.25f},
      {double(FLT_MAX), FLT_MAX, FLT_MAX, FLT_MAX},  // the sum overflows
      {-3e38, -3e38f, float(-3e38), -FLT_MAX},
      {0.5, fnan, 0.5f, 0.0f},  // the host's own junk is not handed back either
      {0.1, 1.0f, float(0.1), 1.0f + float(0.1)},
      {-0.7, 0.25f, float(-0.7), 0.25f + float(-0.7)},
      {1e-40, 0.0f, float(1e-40), float(1e-40)},
      {-0.0, 0.0f, -0.0f, 0.0f},
      {3.0e38, 0.0f, float(3.0e38), float(3.0e38)},
  };
  // Led by 0 to 4 ordinary samples, every case passes through each place of
  // a block: the whole-buffer conversions work four samples at a time.
  const int count = int(std::size(cases));
  int lead = 0;
  // Captures lead by reference, so the loop below shifts what each frame produces.
  plugin_.fx->processor = [&](double**, double** out, std::int32_t frames) {
    for (int s = 0; s < frames; ++s) out[0][s] = out[1][s] = s < lead ? 0.375 : cases[s - lead].produced;
  };
  for (lead = 0; lead <= 4; ++lead) {
    for (Path path : {Path::Replacing, Path::Accumulating}) {
      SCOPED_TRACE(testing::Message() << Name(path) << ", lead " << lead);
      const int n = lead + count;
      HostBuffers io(n);
      for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < n; ++s) io.out[c][s] = s < lead ? 0.5f : cases[s - lead].held;
      }
      io.Run(plugin_.record, path, n);
      for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < n; ++s) {
          const bool replacing = path == Path::Replacing;
          // Lead frames produce 0.375 onto a held 0.5, so accumulating gives 0.875.
          const float expected = s < lead    ? (replacing ? 0.375f : 0.875f)
                                 : replacing ? cases[s - lead].replaced
                                             : cases[s - lead].accumulated;
          const float got = io.out[c][s];
          ASSERT_TRUE(std::isfinite(got)) << "channel " << c << " sample " << s;
          ASSERT_EQ(got, expected) << "channel " << c << " sample " << s;
          // Equality alone treats -0.0 and 0.0 as one value; the sign check tells them apart.
          ASSERT_EQ(std::signbit(got), std::signbit(expected)) << "channel " << c << " sample " << s;
        }
      }
    }
  }
}

}  // namespace
