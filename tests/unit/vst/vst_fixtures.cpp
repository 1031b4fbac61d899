/*
 * Holds the out-of-line parts of the test fixtures: the fake host's callback, which records every
 * call and answers the few it knows, its query helpers, and the TestEffect constructor that sets
 * up the parameters and programs the tests rely on.
 */
#include "vst_fixtures.h"

#include <algorithm>

FakeHost* FakeHost::current_ = nullptr;

// A plain callback carries no host pointer, so the host built most recently is found through the
// static current_.
VstIntPtr VSTCALLBACK FakeHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                         float opt) {
  FakeHost* host = current_;
  if (!host) {
    ADD_FAILURE() << "host callback " << opcode << " without a host";
    return 0;
  }
  // onCall runs before the call is recorded, so it sees calls holding only earlier entries.
  if (host->onCall) host->onCall(effect, opcode);
  host->calls.push_back({effect, opcode, index, value, ptr, opt});
  switch (opcode) {
    case audioMasterGetProductString: {
      auto* text = static_cast<char*>(ptr);
      // The first byte is kept before the buffer is overwritten so a test can see what the plug-in
      // left there.
      host->productBufferOnEntry.push_back(text[0]);
      std::memcpy(text, host->product.c_str(), host->product.size() + 1);
      return 1;
    }
    case audioMasterGetVendorVersion:
      return host->vendorVersion;
    case audioMasterGetTime:
      return host->giveTime ? reinterpret_cast<VstIntPtr>(&host->time) : 0;
    case audioMasterProcessEvents: {
      const auto* list = static_cast<const VstEvents*>(ptr);
      SentEvents sent{};
      sent.numEvents = list->numEvents;
      sent.reserved = list->reserved;
      sent.first = list->events[0];
      sent.second = list->events[1];
      std::memcpy(&sent.midi, list->events[0], sizeof sent.midi);
      host->events.push_back(sent);
      const std::size_t n = host->events.size() - 1;
      // The nth call answers eventAnswers[n], counting from zero; with two answers a third call
      // has n = 2 and gets 1.
      return n < host->eventAnswers.size() ? host->eventAnswers[n] : 1;
    }
    default:
      return 0;
  }
}

std::size_t FakeHost::Count(VstInt32 opcode) const {
  return std::size_t(std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) { return c.opcode == opcode; }));
}

std::vector<VstInt32> FakeHost::Opcodes() const {
  std::vector<VstInt32> opcodes;
  for (const HostCall& c : calls) opcodes.push_back(c.opcode);
  return opcodes;
}

namespace {

const char* KnobName(std::int32_t index) {
  static const char* const names[] = {"Level", "Drive", "Low", "Mid", "High"};
  // Indexes 0 to 4 get their own names and any higher one gets "Knob".
  return index < 5 ? names[index] : "Knob";
}

}  // namespace

TestEffect::TestEffect(audioMasterCallback host, const TestOptions& o)
    : IEffectVST(host, {
                           .effectName = o.longTexts ? kLongEffectName : "Testfx",
                           .makerName = o.longTexts ? kLongMakerName : "tester",
                           .productName = o.longTexts ? kLongProductName : "Test Product",
                           .uniqueId = kTestUniqueId,
                           .makerId = kTestMakerId,
                           .version = o.version,
                           .channelIO = o.channels,
                           .numParams = o.numParams,
                           .numPrograms = o.numPrograms,
                           .latency = o.latency,
                           .doesMidi = o.doesMidi,
                           .doesChunks = o.doesChunks,
                           .isInstrument = o.isInstrument,
                       }) {
  // Every parameter but the last becomes a knob; with the default six that is knobs 0 to 4.
  for (std::int32_t i = 0; i + 1 < NumParams(); ++i) ParamAt(i)->SetupDouble(KnobName(i), 0.5, 0.0, 1.0, 0.001, "");
  if (NumParams() > 0) {
    IParameter* toggle = ParamAt(NumParams() - 1);
    toggle->SetupEnum("Effect", 1, 2);
    toggle->AddDisplayText(0, "Off");
    toggle->AddDisplayText(1, o.longTexts ? kLongDisplayText : "On");
  }
  // Knob 0 is set up again after the loop, replacing its ordinary setup with the long name, label
  // and value.
  if (o.longTexts && NumParams() > 1) {
    // Knob 0 shows wide numbers: 123456.789 needs more than the host's 8 bytes.
    ParamAt(0)->SetupDouble(kLongParamName, 123456.789, 0.0, 1e6, 0.001, kLongLabel);
  }
  // Programs are added last so they capture the parameter values set above.
  AddDefaultPrograms(o.longTexts ? kLongProgramName : "Init", o.filledPrograms);
}

std::vector<double> TestEffect::Values() const {
  std::vector<double> values;
  for (std::int32_t i = 0; i < NumParams(); ++i) values.push_back(ParamAt(i)->Value());
  return values;
}
