/*
 * Exercises the effect's VST 2.x callbacks against a recording fake host: parameter get and set,
 * edits from the editor reported to the host, host identification and the per-host channel quirks
 * that follow it, transport queries, MIDI output, running with no host callback at all, and the
 * wantMidi request made with each audio block. Most tests drive a Plugin, then read back
 * FakeHost's log of calls, each with its opcode, index, value, pointer and float argument, and
 * compare it against a table of cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vst_fixtures.h"

namespace {

using Log = std::vector<std::string>;

class CallbacksTest : public ::testing::Test {
 protected:
  FakeHost host_;
  Plugin plugin_;
};

TEST_F(CallbacksTest, GetParameterIsNormalisedAndZeroOutOfRange) {
  // Only parameter 1 moves; the others keep their defaults, 0.5 for parameter 0 and 1.0 for
  // parameter 5.
  plugin_.fx->ParamAt(1)->SetFromNormalized(0.25);
  const struct {
    VstInt32 index;
    float expected;
  } cases[] = {{0, 0.5f}, {1, 0.25f}, {5, 1.0f}, {-1, 0.0f}, {6, 0.0f}, {INT32_MAX, 0.0f}, {INT32_MIN, 0.0f}};
  // The six parameters are indices 0 to 5; anything outside, the int32 extremes included, reads 0
  // instead of failing.
  for (const auto& c : cases) EXPECT_EQ(plugin_.record->getParameter(plugin_.record, c.index), c.expected) << c.index;
}

TEST_F(CallbacksTest, SetParameterSnapsClampsAndIgnoresNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    VstInt32 index;
    float value;
    double expected;  // the parameter's value afterwards
    bool handled;
  } cases[] = {
      {5, 0.7f, 1.0, true},           {5, 0.49f, 0.0, true},  {5, 0.5f, 1.0, true},  {0, 0.25f, 0.25, true},
      {0, 1.5f, 1.0, true},           {0, -0.5f, 0.0, true},  {0, inf, 1.0, true},   {0, -inf, 0.0, true},
      {0, std::nanf(""), 0.5, false}, {-1, 0.5f, 0.5, false}, {6, 0.5f, 0.5, false},
  };
  // Parameter 5 snaps at the halfway point, 0.49 to 0 and 0.5 to 1; parameter 0 clamps to [0, 1],
  // infinities included; NaN and out-of-range indices change nothing and are not passed on.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " <- " + std::to_string(c.value));
    // A fresh plugin per case keeps one case's value from becoming the next one's starting point.
    Plugin fresh;
    fresh.record->setParameter(fresh.record, c.index, c.value);
    if (c.index >= 0 && c.index < 6) {
      EXPECT_EQ(fresh.fx->ParamAt(c.index)->Value(), c.expected);
    } else {
      EXPECT_EQ(fresh.fx->Values(), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.5, 1.0}));
    }
    // The effect's own log gets one entry per accepted change and none for a rejected one.
    EXPECT_EQ(fresh.fx->log, c.handled ? Log{"param " + std::to_string(c.index)} : Log{});
  }
  EXPECT_TRUE(host_.calls.empty());  // a change from the host is not announced back to it
}

TEST_F(CallbacksTest, SetParameterShowsTheHostsValueBeforeSnapping) {
  auto* editor = new FakeEditor(225, 333);
  plugin_.fx->AttachEditor(editor);
  // Whatever attaching the editor showed is dropped, so only the host's change is counted.
  editor->shown.clear();
  plugin_.record->setParameter(plugin_.record, 5, 0.7f);
  EXPECT_EQ(plugin_.fx->ParamAt(5)->Value(), 1.0);
  ASSERT_EQ(editor->shown.size(), 1u);
  EXPECT_EQ(editor->shown[0].param, 5);
  // The editor gets the host's 0.7 as sent, while the parameter holds the snapped 1.0.
  EXPECT_EQ(editor->shown[0].value, double(0.7f));
  EXPECT_TRUE(editor->shown[0].isNormalized);
  EXPECT_EQ(plugin_.fx->log, Log{"param 5"});
  EXPECT_EQ(host_.Count(audioMasterAutomate), 0u);

  plugin_.record->setParameter(plugin_.record, 0, std::nanf(""));
  EXPECT_EQ(editor->shown.size(), 1u);  // nothing shown for a value that is not a number
}

// What the editor's edits owe the host, written out: a press that changes
// nothing tells it nothing, a lone change is framed, an end without a
// beginning is left out, and no call comes with the instance lock held.
TEST_F(CallbacksTest, EditorEditsReachTheHostFramedAndOutsideTheLock) {
  enum Kind { Press, Change, Release };
  struct Step {
    Kind kind;
    std::int32_t param;
    double value;
  };
  using Calls = std::vector<std::pair<VstInt32, VstInt32>>;  // opcode, parameter
  // B, A and E name the begin-edit, automate and end-edit opcodes the host must see.
  constexpr VstInt32 B = audioMasterBeginEdit, A = audioMasterAutomate, E = audioMasterEndEdit;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Calls expected;
  };
  // In the fifth row the change to parameter 1 during parameter 0's press is framed on its own,
  // and the press of 0 frames only the change made to 0; the unknown indices 99 and -1 reach the
  // host not at all.
  const Case cases[] = {
      {"press, two changes, release",
       {{Press, 0, 0}, {Change, 0, 0.6}, {Change, 0, 0.7}, {Release, 0, 0}},
       {{B, 0}, {A, 0}, {A, 0}, {E, 0}}},
      {"a change alone", {{Change, 5, 0.7}}, {{B, 5}, {A, 5}, {E, 5}}},
      {"a press that changes nothing", {{Press, 0, 0}, {Release, 0, 0}}, {}},
      {"a release without a press", {{Release, 2, 0}}, {}},
      {"another parameter changed during a press",
       {{Press, 0, 0}, {Change, 1, 0.2}, {Change, 0, 0.3}, {Release, 0, 0}},
       {{B, 1}, {A, 1}, {E, 1}, {B, 0}, {A, 0}, {E, 0}}},
      {"no such parameter", {{Press, 99, 0}, {Change, 99, 0.5}, {Release, 99, 0}, {Change, -1, 0.5}}, {}},
  };
  bool calledUnderLock = false;
  host_.onCall = [&](AEffect* effect, VstInt32) {
    // Each host call checks whether the calling thread holds this instance's lock.
    if (IEffectVST::FromEffect(effect)->Mutex().HeldByThisThread()) calledUnderLock = true;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.calls.clear();
    for (const Step& step : c.steps) {
      if (step.kind == Press) plugin_.fx->BeginEditFromGUI(step.param);
      if (step.kind == Change) plugin_.fx->SetParameterFromGUI(step.param, step.value);
      if (step.kind == Release) plugin_.fx->EndEditFromGUI(step.param);
    }
    Calls calls;
    for (const HostCall& call : host_.calls) calls.emplace_back(call.opcode, call.index);
    EXPECT_EQ(calls, c.expected);
  }
  EXPECT_FALSE(calledUnderLock);
  host_.onCall = nullptr;

  host_.calls.clear();
  // After the table, one lone change to parameter 5 gives begin, automate, end; the automate call
  // is then checked in detail.
  plugin_.fx->SetParameterFromGUI(5, 0.7);
  ASSERT_EQ(host_.calls.size(), 3u);
  EXPECT_EQ(host_.calls[1].opt, 0.7f);  // the control's value, not the snapped one
  EXPECT_EQ(host_.calls[1].value, 0);
  EXPECT_EQ(host_.calls[1].ptr, nullptr);
  for (const HostCall& call : host_.calls) EXPECT_EQ(call.effect, plugin_.record);
  EXPECT_EQ(plugin_.fx->ParamAt(5)->Value(), 1.0);
}

TEST_F(CallbacksTest, HostIsIdentifiedOnceFromProductAndVendorVersion) {
  const struct {
    const char* product;
    VstIntPtr vendorVersion;
    HostKind kind;
    std::int32_t packed;
    std::vector<VstInt32> asked;
  } cases[] = {
      {"Cubase VST", 40512, HostCubase, 0x4050C, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"REAPER", 60000, HostReaper, 0x60000, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"Ableton Live", 90103, HostLive, 0x90103, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"Some Host", 0, HostUnrecognised, 0, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"", 40512, HostUnrecognised, 0, {audioMasterGetProductString}},  // vendor version never asked
      {"REAPER", -40512, HostReaper, -0x4050C, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      // answers whose packed form needs more than 32 bits saturate
      {"REAPER", 2147483647, HostReaper, INT32_MAX, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"REAPER", INTPTR_MAX, HostReaper, INT32_MAX, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"REAPER", INTPTR_MIN, HostReaper, INT32_MIN, {audioMasterGetProductString, audioMasterGetVendorVersion}},
      {"REAPER", INTPTR_MAX - 99999, HostReaper, INT32_MAX, {audioMasterGetProductString, audioMasterGetVendorVersion}},
  };
  // The vendor version packs its decimal digit pairs into bytes: 40512 splits as 4, 05, 12 and
  // packs to 0x4050C, and 90103 packs to 0x90103. A negative answer packs its magnitude and keeps
  // the sign; one whose packed form passes 32 bits saturates to INT32_MAX or INT32_MIN.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    host_.calls.clear();
    host_.productBufferOnEntry.clear();
    host_.product = c.product;
    host_.vendorVersion = c.vendorVersion;
    // The whole sequence asks exactly the opcodes listed, so construction, Host() and
    // HostVersion() add no host calls of their own.
    Plugin fresh;
    EXPECT_EQ(fresh.fx->IdentifyHost(), c.kind);
    EXPECT_EQ(fresh.fx->Host(), c.kind);
    EXPECT_EQ(fresh.fx->HostVersion(), c.packed);
    EXPECT_EQ(host_.Opcodes(), c.asked);
    // The buffer handed to the host for the product name starts as an empty string.
    EXPECT_EQ(host_.productBufferOnEntry, std::vector<char>{'\0'});
    EXPECT_EQ(fresh.fx->IdentifyHost(), c.kind);  // a second time asks nothing
    EXPECT_EQ(host_.Opcodes(), c.asked);
  }
}

TEST_F(CallbacksTest, QuirkyHostsGetOnlyTwoInputs) {
  const struct {
    const char* product;
    const char* channels;
    std::vector<bool> inputs, outputs;
  } cases[] = {
      {"Adobe Audition", "4-4", {true, true, false, false}, {true, true, true, true}},
      {"Forte", "4-4", {true, true, false, false}, {true, true, true, true}},
      {"Orion", "4-4", {true, true, false, false}, {true, true, true, true}},
      {"SAWStudio", "4-4", {true, true, false, false}, {true, true, true, true}},
      {"REAPER", "4-4", {true, true, true, true}, {true, true, false, false}},
      {"Adobe Audition", "1-1 2-2", {true, true}, {false, false}},
  };
  // Four product names cap a four-input effect at two connected inputs and connect every output;
  // another product keeps all inputs and leaves outputs 2 and 3 disconnected. The last case keeps
  // both of its listed outputs disconnected.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + c.channels);
    host_.product = c.product;
    Plugin fresh({.channels = c.channels});
    // outputs beyond the second start disconnected here, to see the quirk connect them
    const std::int32_t n = fresh.fx->NumOutputChannels();
    fresh.fx->ConnectOutputs(n > 2 ? 2 : 0, n, false);
    // The connections change only after effOpen, so the quirk runs there.
    EXPECT_EQ(fresh.Dispatch(effOpen), 0);
    for (std::size_t i = 0; i < c.inputs.size(); ++i) EXPECT_EQ(fresh.fx->IsInputConnected(i), c.inputs[i]) << i;
    for (std::size_t i = 0; i < c.outputs.size(); ++i) EXPECT_EQ(fresh.fx->IsOutputConnected(i), c.outputs[i]) << i;
    // The record's channel counts and the reported arrangements must agree with the effect's
    // channel counts after the quirk.
    EXPECT_EQ(fresh.record->numInputs, fresh.fx->NumInputChannels());
    EXPECT_EQ(fresh.record->numOutputs, fresh.fx->NumOutputChannels());
    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;
    fresh.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
    EXPECT_EQ(in->numChannels, fresh.fx->NumInputChannels());
    EXPECT_EQ(out->numChannels, fresh.fx->NumOutputChannels());
  }
}

TEST_F(CallbacksTest, QuirksAreAppliedOnce) {
  host_.product = "Adobe Audition";
  Plugin quad({.channels = "4-4"});
  quad.Dispatch(effOpen);
  EXPECT_FALSE(quad.fx->IsInputConnected(2));
  // Reconnecting inputs 2 and 3 by hand must survive a second effOpen and a direct ApplyHostQuirks
  // call.
  quad.fx->ConnectInputs(2, 2, true);
  quad.Dispatch(effOpen);
  quad.fx->ApplyHostQuirks();
  EXPECT_TRUE(quad.fx->IsInputConnected(2));
  EXPECT_TRUE(quad.fx->IsInputConnected(3));
  // The product name is asked once over the whole test, so the quirk decision is reused.
  EXPECT_EQ(host_.Count(audioMasterGetProductString), 1u);
}

TEST_F(CallbacksTest, TimeQueries) {
  struct Case {
    const char* name;
    bool giveTime;
    double samplePos, tempo;
    VstInt32 flags, numerator, denominator;
    std::int32_t position;
    double expectedTempo;
    std::int32_t expectedNumerator, expectedDenominator;
  };
  const Case cases[] = {
      {"all valid", true, 1234.9, 120.5, kVstTempoValid | kVstTimeSigValid, 7, 8, 1234, 120.5, 7, 8},
      {"no validity flags", true, 1234.9, 120.5, 0, 7, 8, 1234, 0.0, 0, 0},
      {"tempo only", true, 0.0, 90.0, kVstTempoValid, 3, 4, 0, 90.0, 0, 0},
      {"negative values", true, -1.0, -120.0, kVstTempoValid | kVstTimeSigValid, -3, 4, 0, 0.0, 0, 0},
      {"negative denominator", true, 5.0, 60.0, kVstTempoValid | kVstTimeSigValid, 3, -4, 5, 60.0, 0, 0},
      {"position beyond int", true, 3e9, 60.0, kVstTempoValid, 3, 4, 0, 60.0, 0, 0},
      {"no record", false, 1234.9, 120.5, kVstTempoValid | kVstTimeSigValid, 7, 8, 0, 0.0, 0, 0},
  };
  // The sample position truncates toward zero (1234.9 gives 1234) and becomes 0 when negative or
  // beyond int32; tempo counts only with kVstTempoValid and when not negative; a time signature
  // needs kVstTimeSigValid and no negative part, else both parts are 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.calls.clear();
    host_.giveTime = c.giveTime;
    host_.time = VstTimeInfo{};
    host_.time.samplePos = c.samplePos;
    host_.time.tempo = c.tempo;
    host_.time.flags = c.flags;
    host_.time.timeSigNumerator = c.numerator;
    host_.time.timeSigDenominator = c.denominator;
    EXPECT_EQ(plugin_.fx->GetSamplePosition(), c.position);
    EXPECT_EQ(plugin_.fx->QueryTempo(), c.expectedTempo);
    // Starting at 99 shows the outputs are written even when the query fails.
    std::int32_t numerator = 99, denominator = 99;
    plugin_.fx->QueryTimeSignature(&numerator, &denominator);
    EXPECT_EQ(numerator, c.expectedNumerator);
    EXPECT_EQ(denominator, c.expectedDenominator);
    // Each query makes exactly one audioMasterGetTime call, asking through value only for the
    // flags it needs.
    ASSERT_EQ(host_.calls.size(), 3u);
    for (const HostCall& call : host_.calls) EXPECT_EQ(call.opcode, audioMasterGetTime);
    EXPECT_EQ(host_.calls[0].value, 0);  // the flags each query asks for
    EXPECT_EQ(host_.calls[1].value, kVstTempoValid);
    EXPECT_EQ(host_.calls[2].value, kVstTimeSigValid);
  }
}

TEST_F(CallbacksTest, MidiMessagesAreSentEvenAfterARefusal) {
  const IMidiMessage messages[] = {{0, 0x90, 60, 100}, {5, 0x80, 60, 0}, {-3, 0xB0, 7, 127}};
  const struct {
    std::vector<VstIntPtr> answers;
    bool expected;
  } cases[] = {{{1, 0, 1}, false}, {{1, 1, 1}, true}, {{1, 2, 1}, false}, {{0, 1, 1}, false}, {{1, 1, -1}, false}};
  // The result is true only when every send is answered 1; an answer of 0, 2 or -1 anywhere makes
  // it false, yet all three messages still go out, each in its own one-event list.
  for (const auto& c : cases) {
    host_.events.clear();
    host_.eventAnswers = c.answers;
    EXPECT_EQ(plugin_.fx->SendMidiMessages(messages, 3), c.expected);
    ASSERT_EQ(host_.events.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const VstMidiEvent& e = host_.events[i].midi;
      EXPECT_EQ(host_.events[i].numEvents, 1);
      EXPECT_EQ(host_.events[i].second, nullptr);
      EXPECT_EQ(e.type, kVstMidiType);
      EXPECT_EQ(e.byteSize, 32);
      // The frame offset passes through unchanged, the negative -3 included.
      EXPECT_EQ(e.deltaFrames, messages[i].frameOffset);
      EXPECT_EQ(std::uint8_t(e.midiData[0]), messages[i].status);
      EXPECT_EQ(std::uint8_t(e.midiData[1]), messages[i].data1);
      EXPECT_EQ(std::uint8_t(e.midiData[2]), messages[i].data2);
      EXPECT_EQ(e.midiData[3], 0);
      EXPECT_EQ(e.detune, 0);
      EXPECT_EQ(e.noteOffVelocity, 0);
    }
  }
  host_.events.clear();
  // Sending no messages succeeds without a host call.
  EXPECT_TRUE(plugin_.fx->SendMidiMessages(messages, 0));
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(CallbacksTest, WithoutAHostCallbackNothingCrashes) {
  // nullptr is the host callback: every query below must fall back to its empty answer.
  Plugin lonely({.doesMidi = true}, nullptr);
  EXPECT_EQ(lonely.Dispatch(effOpen), 0);
  EXPECT_EQ(lonely.fx->Host(), HostUnrecognised);
  EXPECT_EQ(lonely.fx->QueryTempo(), 0.0);
  EXPECT_EQ(lonely.fx->GetSamplePosition(), 0);
  std::int32_t numerator = 9, denominator = 9;
  lonely.fx->QueryTimeSignature(&numerator, &denominator);
  EXPECT_EQ(numerator, 0);
  EXPECT_EQ(denominator, 0);
  const IMidiMessage note{0, 0x90, 60, 100};
  EXPECT_FALSE(lonely.fx->SendMidiMessage(note));
  EXPECT_FALSE(lonely.fx->SendMidiMessages(&note, 1));
  lonely.fx->BeginEditFromGUI(0);
  lonely.fx->SetParameterFromGUI(0, 0.25);
  lonely.fx->EndEditFromGUI(0);
  // Edits from the editor still change the parameter when there is no host to tell.
  EXPECT_EQ(lonely.fx->ParamAt(0)->Value(), 0.25);

  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof event;
  VstEvents list{1, 0, {reinterpret_cast<VstEvent*>(&event), nullptr}};
  // Incoming MIDI is still accepted, and the dispatch returns 1.
  EXPECT_EQ(lonely.Dispatch(effProcessEvents, 0, 0, &list), 1);

  float in[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  float out[4] = {};
  float* inputs[] = {in, in};
  float* outputs[] = {out, out};
  lonely.record->processReplacing(lonely.record, inputs, outputs, 4);
  // Both channels share one input and one output buffer, so the pass-through leaves 0.5 there.
  EXPECT_EQ(out[3], 0.5f);
  // The fixture's host, which lonely was never given, heard nothing either.
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(CallbacksTest, MidiEffectsAskForMidiWithEveryBlock) {
  Plugin midi({.doesMidi = true});
  float in[8] = {}, out[8] = {};
  float* inputs[] = {in, in};
  float* outputs[] = {out, out};
  double din[8] = {}, dout[8] = {};
  double* dinputs[] = {din, din};
  double* doutputs[] = {dout, dout};
  for (Plugin* p : {&plugin_, &midi}) {
    p->record->processReplacing(p->record, inputs, outputs, 8);
    p->record->process(p->record, inputs, outputs, 8);
    p->record->processDoubleReplacing(p->record, dinputs, doutputs, 8);
  }
  ASSERT_EQ(host_.calls.size(), 3u);  // all from the MIDI effect
  for (const HostCall& call : host_.calls) {
    EXPECT_EQ(call.effect, midi.record);
    // Each block of the MIDI effect makes one audioMasterWantMidi call, with every other argument
    // zero or null.
    EXPECT_EQ(call.opcode, audioMasterWantMidi);
    EXPECT_EQ(call.index, 0);
    EXPECT_EQ(call.value, 0);
    EXPECT_EQ(call.ptr, nullptr);
    EXPECT_EQ(call.opt, 0.0f);
  }
}

}  // namespace
