// The host's side of the contract, seen by a small plug-in written here: what it
// answers, the transport it reports, the buffers it hands over and the audio
// path it picks. Needs no plug-in file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio_path.h"
#include "block_runner.h"
#include "channel_map.h"
#include "host_opcodes.h"
#include "test_host.h"

namespace {

// One fake instance at a time: its record, the host callback it was given, and what it saw.
struct Fake {
  // effect is the record FakeEntry hands to the host. host is set on entry and used by FakeProcess
  // to ask for the time and the process level.
  AEffect effect{};
  audioMasterCallback host = nullptr;
  std::vector<VstTimeInfo> times;  // asked for at every block
  std::vector<VstIntPtr> levels;   // process level at every block
};
// The callbacks below reach the current Fake only through this pointer. The fixture sets it on
// construction and clears it on destruction.
Fake* gFake = nullptr;

// Answers 0 to every opcode; only the host side is under test.
VstIntPtr VSTCALLBACK FakeDispatcher(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
  return 0;
}

// Every output is its index + 1 plus the input of the same index (or the last input), so a
// test can see which buffer went where; the fake also asks for the time at every block.
template <typename Sample>
void FakeProcess(AEffect* effect, Sample** in, Sample** out, VstInt32 frames) {
  // The time is asked for on each block. A null answer is stored as an empty VstTimeInfo, so times
  // keeps exactly one entry per block.
  const auto* time = reinterpret_cast<const VstTimeInfo*>(gFake->host(effect, audioMasterGetTime, 0, 0, nullptr, 0));
  gFake->times.push_back(time ? *time : VstTimeInfo{});
  gFake->levels.push_back(gFake->host(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0));
  for (VstInt32 c = 0; c < effect->numOutputs; ++c) {
    // Output c reads input c, or the last input when c is past it. For example, with 3 inputs,
    // output 4 reads input 2. With no inputs, source is -1 and only c + 1 is added.
    const VstInt32 source = std::min(c, effect->numInputs - 1);
    // The fake adds even on the replacing paths. A result of exactly c + 1 plus the input
    // therefore shows that the buffers handed over started at zero.
    for (VstInt32 i = 0; i < frames; ++i) out[c][i] += Sample(c + 1) + (source >= 0 ? in[source][i] : Sample(0));
  }
}

void VSTCALLBACK FloatProcess(AEffect* e, float** in, float** out, VstInt32 n) {
  FakeProcess(e, in, out, n);
}
void VSTCALLBACK DoubleProcess(AEffect* e, double** in, double** out, VstInt32 n) {
  FakeProcess(e, in, out, n);
}

// Used in place of a library's entry point. It stores the host callback so Ask and FakeProcess can
// use it.
AEffect* VSTCALLBACK FakeEntry(audioMasterCallback host) {
  gFake->host = host;
  return &gFake->effect;
}

class FakePluginTest : public ::testing::Test {
 protected:
  FakePluginTest() {
    gFake = &fake_;
    fake_.effect.magic = kEffectMagic;
    fake_.effect.dispatcher = FakeDispatcher;
    fake_.effect.numInputs = 2;
    fake_.effect.numOutputs = 2;
    // Both replacing flags are set, and the float routine serves as both process and
    // processReplacing, so all three paths can be run.
    fake_.effect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
    fake_.effect.process = FloatProcess;
    fake_.effect.processReplacing = FloatProcess;
    fake_.effect.processDoubleReplacing = DoubleProcess;
  }
  // Clears the global so no later test reaches a destroyed Fake.
  ~FakePluginTest() override { gFake = nullptr; }

  // Calls the host callback as the fake would. This works only after a PluginInstance has called
  // FakeEntry.
  VstIntPtr Ask(VstInt32 opcode, void* ptr = nullptr) { return fake_.host(&fake_.effect, opcode, 0, 0, ptr, 0.0f); }

  Fake fake_;
  TestHost host_;
};

TEST_F(FakePluginTest, AnswersToEachQuery) {
  // The directory answer is set before the instance exists. The sample rate 48000 and block size
  // 256 in the table come from Start.
  host_.answers.directory = "/plugins";
  PluginInstance plugin(host_, FakeEntry);
  plugin.Start(48000.0, 256);
  const struct {
    VstInt32 opcode;
    VstIntPtr answer;
  } cases[] = {
      {audioMasterVersion, 2400},
      {audioMasterGetSampleRate, 48000},
      {audioMasterGetBlockSize, 256},
      {audioMasterGetVendorVersion, 10203},
      {audioMasterGetCurrentProcessLevel, 1},  // outside a block: the user's thread
      {audioMasterGetAutomationState, 1},
      {audioMasterGetLanguage, 1},
      {audioMasterCurrentId, 0},
      {audioMasterGetInputLatency, 0},
      {audioMasterIOChanged, 0},
      {audioMasterSizeWindow, 0},
      {audioMasterBeginEdit, 1},
      {audioMasterEndEdit, 1},
      {audioMasterUpdateDisplay, 1},
      {audioMasterProcessEvents, 1},
      {audioMasterAutomate, 0},
      {999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.opcode), c.answer) << HostOpcodeName(c.opcode);
  EXPECT_STREQ(reinterpret_cast<const char*>(Ask(audioMasterGetDirectory)), "/plugins");

  char text[64];
  // The 'x' fill means EXPECT_STREQ passes only if the host wrote a terminator.
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(Ask(audioMasterGetProductString, text), 1);
  EXPECT_STREQ(text, "Ostrabel Test Host");
  EXPECT_EQ(Ask(audioMasterGetVendorString, text), 1);
  EXPECT_STREQ(text, "tollerwyn");
}

TEST_F(FakePluginTest, LongIdentityTextsFitTheStandardBuffer) {
  host_.answers.productString = std::string(100, 'p');
  PluginInstance plugin(host_, FakeEntry);
  // One byte more than the standard buffer; the extra byte is the guard.
  char text[kVstMaxProductStrLen + 1];
  std::memset(text, '#', sizeof text);
  Ask(audioMasterGetProductString, text);
  // The 100 characters are cut to 63 plus a terminator within the 64 bytes.
  EXPECT_EQ(std::strlen(text), kVstMaxProductStrLen - 1);
  EXPECT_EQ(text[kVstMaxProductStrLen], '#');  // nothing written past the 64 bytes
}

TEST_F(FakePluginTest, CanDoAnswers) {
  PluginInstance plugin(host_, FakeEntry);
  const struct {
    const char* capability;
    VstIntPtr answer;
  } cases[] = {
      {"sendVstTimeInfo", 1}, {"startStopProcess", 1},  {"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1},
      {"sendVstEvents", -1},  {"sendVstMidiEvent", -1}, {"acceptIOChanges", -1}, {"sizeWindow", -1},
      {"offline", -1},        {"openFileSelector", -1}, {"shellCategory", -1},   {"supplyIdle", -1},
      {"SendVstTimeInfo", 0}, {"something new", 0},
  };
  // 1 means supported, -1 means refused outright, and 0 means unknown; text with a wrong capital
  // letter counts as unknown.
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(audioMasterCanDo, const_cast<char*>(c.capability)), c.answer) << c.capability;
  }
  // A null text answers 0.
  EXPECT_EQ(Ask(audioMasterCanDo, nullptr), 0);
  // Every call is on record, with the text asked about and the answer given.
  ASSERT_FALSE(host_.calls.empty());
  EXPECT_EQ(host_.calls.front().text, "sendVstTimeInfo");
  EXPECT_EQ(host_.calls.front().result, 1);
}

TEST_F(FakePluginTest, TransportRunsAtOneHundredTwentyBeatsInFourFour) {
  PluginInstance plugin(host_, FakeEntry);
  // 60000 frames of silence in blocks of 12000 at 48 kHz give 5 blocks, with one time query each.
  plugin.Start(48000.0, 12000);
  BlockRunner runner(plugin, ProcessPath::Float, 12000);
  const Planes silence(2, std::vector<double>(60000, 0.0));
  Planes out(2, std::vector<double>(60000));
  runner.Run(silence, {0, 1}, 0, 60000, &out);
  ASSERT_EQ(fake_.times.size(), 5u);
  // 12000 frames at 48 kHz is a quarter second, half a beat at 120 BPM; a 4/4 bar is 4 beats.
  const double ppq[] = {0.0, 0.5, 1.0, 1.5, 2.0};
  for (std::size_t b = 0; b < 5; ++b) {
    const VstTimeInfo& t = fake_.times[b];
    // For block 3, samplePos 36000 is 0.75 s. At 120 BPM, which is 2 beats a second, that gives
    // ppqPos 1.5.
    EXPECT_EQ(t.samplePos, 12000.0 * b);
    EXPECT_EQ(t.sampleRate, 48000.0);
    EXPECT_EQ(t.tempo, 120.0);
    EXPECT_EQ(t.ppqPos, ppq[b]);
    EXPECT_EQ(t.barStartPos, 0.0);
    EXPECT_EQ(t.timeSigNumerator, 4);
    EXPECT_EQ(t.timeSigDenominator, 4);
    EXPECT_EQ(t.flags & ~kVstTransportChanged,
              kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid);
    EXPECT_EQ((t.flags & kVstTransportChanged) != 0, b == 0);  // the transport starts with the first block
    // Every block is run at the offline process level.
    EXPECT_EQ(fake_.levels[b], kVstProcessLevelOffline);
  }
  // Bars start every 4 beats: 4 seconds in, beat 8 begins bar 3.
  host_.Rewind();
  Planes longOut(2, std::vector<double>(100000));
  BlockRunner(plugin, ProcessPath::Float, 100000)
      .Run(Planes(2, std::vector<double>(100000)), {0, 1}, 0, 100000, &longOut);
  fake_.times.clear();
  BlockRunner(plugin, ProcessPath::Float, 100000)
      .Run(Planes(2, std::vector<double>(100000)), {0, 1}, 0, 100000, &longOut);
  // 100000 / 48000 s times 2 beats a second is about 4.17 beats, inside the bar that starts at
  // beat 4.
  EXPECT_EQ(fake_.times.back().ppqPos, 100000.0 / 48000.0 * 2.0);
  EXPECT_EQ(fake_.times.back().barStartPos, 4.0);
}

TEST_F(FakePluginTest, WithoutTimeInfoTheAnswerIsNull) {
  host_.answers.giveTimeInfo = false;
  PluginInstance plugin(host_, FakeEntry);
  // With giveTimeInfo off, audioMasterGetTime returns a null pointer.
  EXPECT_EQ(Ask(audioMasterGetTime), 0);
}

TEST_F(FakePluginTest, EveryDeclaredBufferAndNoMore) {
  // Three inputs, five outputs; one mono source feeding all inputs.
  fake_.effect.numInputs = 3;
  fake_.effect.numOutputs = 5;
  for (ProcessPath path : {ProcessPath::Double, ProcessPath::Float, ProcessPath::Accumulate}) {
    PluginInstance plugin(host_, FakeEntry);
    plugin.Start(44100.0, 64);
    BlockRunner runner(plugin, path, 64);
    ASSERT_EQ(runner.NumInputs(), 3);
    ASSERT_EQ(runner.NumOutputs(), 5);
    // One mono source of three frames. InputSources with First feeds input 0 only and gives the
    // other two inputs -1.
    const Planes source = {{0.25, -0.5, 0.125}};
    // The 99.0 fill must be gone after Run: each sample has to hold the fake's result.
    Planes out(5, std::vector<double>(3, 99.0));
    runner.Run(source, InputSources(1, 3, MonoInput::First), 0, 3, &out);
    for (int c = 0; c < 5; ++c) {
      const int feeding = std::min(c, 2);  // only input 0 carries the signal
      for (int i = 0; i < 3; ++i) {
        // Output 0 expects 1 plus the source. Outputs 1 to 4 expect c + 1 alone, since inputs 1
        // and 2 are treated as silent; outputs 3 and 4 read input 2.
        EXPECT_EQ(out[c][i], c + 1 + (feeding == 0 ? source[0][i] : 0.0)) << PathName(path) << " " << c;
      }
    }
  }
}

TEST_F(FakePluginTest, RunsInBlocksOfTheAnnouncedSize) {
  PluginInstance plugin(host_, FakeEntry);
  plugin.Start(44100.0, 100);
  BlockRunner runner(plugin, ProcessPath::Double, 100);
  Planes out(2, std::vector<double>(250));
  runner.Run(Planes(2, std::vector<double>(250)), {0, 1}, 0, 250, &out);
  // 250 frames in blocks of 100 make calls of 100, 100 and 50. The third call starts at 200, and
  // the host position ends at 250.
  ASSERT_EQ(fake_.times.size(), 3u);
  EXPECT_EQ(fake_.times[2].samplePos, 200.0);
  EXPECT_EQ(host_.SamplePosition(), 250.0);
}

TEST(AudioPathTest, ChosenFromTheFlags) {
  const VstInt32 both = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  const struct {
    VstInt32 flags;
    bool hasDouble, hasAccumulating;
    ProcessPath asked;
    bool ok;
    ProcessPath chosen;
  } cases[] = {
      {both, true, true, ProcessPath::Auto, true, ProcessPath::Double},
      {effFlagsCanReplacing, true, true, ProcessPath::Auto, true, ProcessPath::Float},  // routine without the flag
      {both, false, true, ProcessPath::Auto, true, ProcessPath::Float},                 // flag without the routine
      {effFlagsCanReplacing, false, false, ProcessPath::Double, false, ProcessPath::Auto},
      {effFlagsCanReplacing, false, true, ProcessPath::Float, true, ProcessPath::Float},
      {0, false, true, ProcessPath::Float, false, ProcessPath::Auto},
      {0, false, true, ProcessPath::Auto, false, ProcessPath::Auto},  // accumulating only when asked
      {0, false, true, ProcessPath::Accumulate, true, ProcessPath::Accumulate},
      {both, true, false, ProcessPath::Accumulate, false, ProcessPath::Auto},
  };
  // Double is chosen only when both its flag and its routine exist. Asking for Float without the
  // replacing flag fails even though processReplacing is set. Accumulate needs the process routine
  // and is not picked by Auto.
  for (const auto& c : cases) {
    AEffect effect{};
    effect.flags = c.flags;
    effect.processReplacing = FloatProcess;
    effect.processDoubleReplacing = c.hasDouble ? DoubleProcess : nullptr;
    effect.process = c.hasAccumulating ? FloatProcess : nullptr;
    ProcessPath chosen = ProcessPath::Auto;
    std::string error;
    EXPECT_EQ(ResolvePath(effect, c.asked, &chosen, &error), c.ok) << PathName(c.asked) << " flags " << c.flags;
    if (c.ok) {
      EXPECT_EQ(chosen, c.chosen) << PathName(c.asked);
    }
    // A failed resolution must leave an error text, and a successful one none.
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST(AudioPathTest, DamagedChannelCountsAreRefused) {
  const struct {
    VstInt32 inputs, outputs;
    bool usable;
  } cases[] = {{0, 1, true},   {2, 98, true},    {1024, 1024, true},
               {-1, 2, false}, {2, 1025, false}, {2, 0x7FFFFFFF, false}};
  // Counts from 0 to 1024 are usable; a negative count, or one above 1024, is refused.
  for (const auto& c : cases) {
    AEffect effect{};
    effect.numInputs = c.inputs;
    effect.numOutputs = c.outputs;
    std::string error;
    EXPECT_EQ(ChannelCountsUsable(effect, &error), c.usable) << c.inputs << " " << c.outputs;
  }
}

TEST(ChannelMapTest, FileChannelsToInputs) {
  const struct {
    int fileChannels, numInputs;
    MonoInput mono;
    std::vector<int> sources;
  } cases[] = {
      {1, 2, MonoInput::All, {0, 0}},   {1, 2, MonoInput::First, {0, -1}}, {1, 1, MonoInput::All, {0}},
      {2, 2, MonoInput::All, {0, 1}},   {2, 1, MonoInput::All, {0}},       {2, 4, MonoInput::All, {0, 1, -1, -1}},
      {3, 2, MonoInput::First, {0, 1}}, {2, 0, MonoInput::All, {}},        {1, 3, MonoInput::All, {0, 0, 0}},
  };
  // -1 in a source list marks an input with no file channel. A mono file fills every input under
  // All but only input 0 under First. Extra file channels, such as the third of three, are
  // dropped.
  for (const auto& c : cases) {
    EXPECT_EQ(InputSources(c.fileChannels, c.numInputs, c.mono), c.sources) << c.fileChannels << " to " << c.numInputs;
  }
}

TEST(ChannelMapTest, MonoFilesFeedTheFirstInputOfPlugInsThatCanWorkInMono) {
  // Auto becomes First only when effFlagsCanMono is set. An explicit All or First is kept whatever
  // the flags.
  EXPECT_EQ(ResolveMonoInput(MonoInput::Auto, effFlagsCanReplacing | effFlagsCanMono), MonoInput::First);
  EXPECT_EQ(ResolveMonoInput(MonoInput::Auto, effFlagsCanReplacing), MonoInput::All);
  EXPECT_EQ(ResolveMonoInput(MonoInput::All, effFlagsCanMono), MonoInput::All);
  EXPECT_EQ(ResolveMonoInput(MonoInput::First, 0), MonoInput::First);
}

TEST(ChannelMapTest, OutputsToFileChannels) {
  // Stereo takes outputs 0 and 1, or output 0 twice when the plug-in has just one output. All
  // takes every output, which is none when there are none.
  EXPECT_EQ(OutputSources(18, OutputChoice::All).size(), 18u);
  EXPECT_EQ(OutputSources(18, OutputChoice::Stereo), (std::vector<int>{0, 1}));
  EXPECT_EQ(OutputSources(1, OutputChoice::Stereo), (std::vector<int>{0, 0}));
  EXPECT_EQ(OutputSources(1, OutputChoice::All), (std::vector<int>{0}));
  EXPECT_TRUE(OutputSources(0, OutputChoice::All).empty());
}

}  // namespace
