// The dispatcher's answers, opcode by opcode, as a host receives them.
#include <cmath>
#include <cstring>
#include <limits>

#include "plugin_under_test.h"

namespace {

using DispatcherTest = PluginTest;

TEST_F(DispatcherTest, FixedAnswers) {
  auto plugin = Started();
  struct Case {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr result;
  };
  // Replies for opcodes that need no buffer. effCanBeAutomated answers 1 even for index 99, past
  // the last parameter, and unknown opcodes such as 99 and -1 answer 0.
  const Case cases[] = {
      {effGetVstVersion, 0, 0, 2400},
      {effGetPlugCategory, 0, 0, 1},
      {effIdentify, 0, 0, 0x4E764566},
      {effGetVendorVersion, 0, 0, 0},
      {effCanBeAutomated, 0, 0, 1},
      {effCanBeAutomated, 99, 0, 1},
      {effGetProgram, 0, 0, 0},
      {effEditGetRect, 0, 0, 0},
      {effEditOpen, 0, 0, 0},  // no parent window
      {effEditClose, 0, 0, kOffersEditor ? 1 : 0},
      {effEditIdle, 0, 0, 0},
      {effIdle, 0, 0, 0},
      {effGetTailSize, 0, 0, 0},
      {effSetBypass, 0, 1, 0},
      {effString2Parameter, 0, 0, 0},
      {effGetParameterProperties, 0, 0, 0},
      {effStartProcess, 0, 0, 0},
      {effStopProcess, 0, 0, 0},
      {effProcessVarIo, 0, 0, 0},
      {effProcessEvents, 0, 0, 0},
      {effGetMidiKeyName, 0, 0, 0},
      {99, 0, 0, 0},
      {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plugin->Dispatch(c.opcode, c.index, c.value), c.result) << "opcode " << c.opcode;
  }
}

// A capability is read only as far as its own length: a host text may end
// there without a terminator, so what follows cannot decide.
TEST_F(DispatcherTest, CapabilitiesAreMatchedCaseSensitivelyUpToTheirLength) {
  auto plugin = Started();
  struct Case {
    const char* text;
    VstIntPtr answer;
  };
  const Case cases[] = {
      {"receiveVstTimeInfo", 1},
      {"ReceiveVstTimeInfo", 0},
      {"receiveVstTimeInfo ", 1},
      {"receiveVstTimeInf", 0},
      {"sendVstEvents", 0},
      {"receiveVstMidiEvent", 0},
      {"bypass", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    // Copying into a std::string gives text.data() the writable char* the dispatcher takes.
    std::string text(c.text);
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, text.data()), c.answer) << c.text;
  }
  // A null text answers 0.
  EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, PinProperties) {
  auto plugin = Started();
  struct Case {
    VstInt32 opcode;
    VstInt32 index;
    const char* label;
    VstInt32 flags;
  };
  // On each side, index 0 reports one more flag bit than index 1, and the labels are numbered from
  // 1.
  const Case cases[] = {
      {effGetInputProperties, 0, "Input 1", 3},
      {effGetInputProperties, 1, "Input 2", 1},
      {effGetOutputProperties, 0, "Output 1", 3},
      {effGetOutputProperties, 1, "Output 2", 1},
  };
  for (const Case& c : cases) {
    VstPinProperties pin{};
    EXPECT_EQ(plugin->Dispatch(c.opcode, c.index, 0, &pin), 1);
    EXPECT_STREQ(pin.label, c.label);
    EXPECT_EQ(pin.flags, c.flags);
  }
  for (VstInt32 opcode : {effGetInputProperties, effGetOutputProperties}) {
    for (VstInt32 index : {2, -1}) {
      VstPinProperties pin;
      // The 0x5A fill shows that an out-of-range index leaves the struct unwritten, not merely
      // answered with 0.
      std::memset(&pin, 0x5A, sizeof pin);
      EXPECT_EQ(plugin->Dispatch(opcode, index, 0, &pin), 0);
      EXPECT_EQ(pin.flags, 0x5A5A5A5A);
    }
    EXPECT_EQ(plugin->Dispatch(opcode, 0, 0, nullptr), 0);
  }
}

TEST_F(DispatcherTest, SpeakerArrangementsAreTheirOwnAndAnyOfferIsAccepted) {
  auto plugin = Started();
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // The address of the input-arrangement pointer travels in value, the output's in ptr. The
  // plug-in points both at its own records.
  EXPECT_EQ(plugin->Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->numChannels, 2);
  EXPECT_EQ(out->numChannels, 2);
  EXPECT_EQ(in->type, 0);

  // A mono offer: the second input is no longer fed, so the chain sees only the first.
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  // The same mono record is offered for both sides and accepted.
  EXPECT_EQ(plugin->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
  EXPECT_EQ(in->numChannels, 2);  // the plug-in's own records stay as they were
  plugin->SetParameter(5, 0.0f);
  double left[4] = {0.5, 0.25, -0.5, 1.0};
  double out0[4] = {}, scratch[4] = {};
  // The second input pointer is null. With parameter 5 at 0, output 0 must equal the first input
  // exactly; the second output is only scratch.
  double* inputs[2] = {left, nullptr};
  double* outputs[2] = {out0, scratch};
  plugin->ProcessDouble(inputs, outputs, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out0[i], left[i]) << i;

  VstSpeakerArrangement junk{};
  junk.numChannels = -7;
  // A negative channel count with no output record is still answered 1.
  EXPECT_EQ(plugin->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&junk), nullptr), 1);
}

TEST_F(DispatcherTest, TextOpcodesStayWithinTheStandardSizes) {
  auto plugin = Started();
  struct Case {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr result;
    std::size_t limit;
  };
  // Each limit is the size of the buffer the opcode may fill, terminator included. Index 5 for the
  // name is the last parameter.
  const Case cases[] = {
      {effGetParamName, 5, 0, 8},    {effGetParamLabel, 0, 0, 8},    {effGetParamDisplay, 0, 0, 8},
      {effGetEffectName, 0, 1, 32},  {effGetVendorString, 0, 1, 64}, {effGetProductString, 0, 1, 64},
      {effGetProgramName, 0, 0, 24},
  };
  for (const Case& c : cases) {
    char buffer[256];
    // The '#' fill checks both that a terminator comes before the limit and that no byte at or
    // past the limit was written.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(plugin->Dispatch(c.opcode, c.index, 0, buffer), c.result) << c.opcode;
    EXPECT_LT(std::strlen(buffer), c.limit) << c.opcode;
    for (std::size_t i = c.limit; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << c.opcode << " at " << i;
  }
  for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
    char buffer[16] = "untouched";
    // Index 6 is one past the last parameter: nothing is written and 0 is returned.
    EXPECT_EQ(plugin->Dispatch(opcode, 6, 0, buffer), 0);
    EXPECT_STREQ(buffer, "untouched");
  }
  for (VstInt32 opcode : {effGetEffectName, effGetVendorString, effGetProductString}) {
    EXPECT_EQ(plugin->Dispatch(opcode, 0, 0, nullptr), 0);
  }
}

TEST_F(DispatcherTest, JunkSampleRatesAreIgnored) {
  auto plugin = Started(48000.0, 64);
  // A zero, a negative and a NaN rate are all sent. Processing afterwards must give only finite
  // samples.
  plugin->Dispatch(effSetSampleRate, 0, 0, nullptr, 0.0f);
  plugin->Dispatch(effSetSampleRate, 0, 0, nullptr, -44100.0f);
  plugin->Dispatch(effSetSampleRate, 0, 0, nullptr, std::numeric_limits<float>::quiet_NaN());
  double in0[64], in1[64], out0[64], out1[64];
  // The input repeats 0, 0.05, up to 0.4, every 9 frames.
  for (int i = 0; i < 64; ++i) in0[i] = in1[i] = (i % 9) * 0.05;
  double* in[2] = {in0, in1};
  double* out[2] = {out0, out1};
  plugin->ProcessDouble(in, out, 64);
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(std::isfinite(out0[i])) << i;
}

TEST_F(DispatcherTest, MidiEventsAreHandedBackToTheHost) {
  auto plugin = Started();
  // Calls made while starting are dropped, so the count below covers only this dispatch.
  host_.calls.clear();
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof note;
  note.deltaFrames = 12;
  note.midiData[0] = char(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  VstEvent other{};
  other.type = 6;
  other.byteSize = sizeof other;
  // Laid out like VstEvents with room for three pointers. The middle slot is null, and the last
  // event has type 6, not the MIDI type.
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[3];
  } list{3, 0, {reinterpret_cast<VstEvent*>(&note), nullptr, &other}};
  EXPECT_EQ(plugin->Dispatch(effProcessEvents, 0, 0, &list), 1);
  // Three slots, one of them null, yield two calls back to the host.
  EXPECT_EQ(host_.Count(audioMasterProcessEvents), 2u);
}

}  // namespace
