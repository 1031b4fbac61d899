/*
 * Hosts VST plug-ins for tests. A global registry maps each effect record to its TestHost, so the
 * static Callback can route a plug-in's call to that host's Answer, which replies from
 * HostAnswers, fills transport info and records the call. While the entry point runs, no record is
 * registered yet, so gConstructing names the host being built. PluginInstance wraps one effect: it
 * creates the effect through the host, drops records without the magic, and runs the open and
 * start sequence. It forwards parameters, text and chunks, and Close stops, closes and unregisters
 * the effect.
 */
#include "test_host.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "host_opcodes.h"

namespace {

// Guards gHosts and gConstructing, since plug-ins may call back from any thread.
std::mutex gRegistryLock;
std::map<AEffect*, TestHost*> gHosts;
TestHost* gConstructing = nullptr;  // the host whose entry-point call is running

// Only canDo's pointer argument is read as text when recording; other opcodes' pointers are left
// alone.
bool CarriesText(VstInt32 opcode) {
  return opcode == audioMasterCanDo;
}

// Copies a text into a plug-in's buffer of the standard's size for it.
VstIntPtr CopyText(void* ptr, const std::string& text, std::size_t bufferSize) {
  if (!ptr) return 0;
  char* out = static_cast<char*>(ptr);
  // The copy always leaves room for the terminator. For example, "abcdefghij" into a bufferSize of
  // 8 gives "abcdefg" plus '\0'. bufferSize must be at least 1.
  const std::size_t n = std::min(text.size(), bufferSize - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return 1;
}

}  // namespace

TestHost::TestHost() = default;

TestHost::~TestHost() {
  std::lock_guard<std::mutex> lock(gRegistryLock);
  // Drops every entry that points at this host, so a later callback for one of its effects no
  // longer reaches it.
  for (auto it = gHosts.begin(); it != gHosts.end();) it = it->second == this ? gHosts.erase(it) : std::next(it);
}

AEffect* TestHost::CreateEffect(PluginEntry entry) {
  {
    std::lock_guard<std::mutex> lock(gRegistryLock);
    // Set before the entry point runs because plug-ins call back from inside it, before the
    // returned effect can be registered.
    gConstructing = this;
  }
  // Called without the lock, because the plug-in's callbacks take the same lock.
  AEffect* effect = entry(&TestHost::Callback);
  std::lock_guard<std::mutex> lock(gRegistryLock);
  gConstructing = nullptr;
  // A null effect registers nothing.
  if (effect) gHosts[effect] = this;
  return effect;
}

void TestHost::Forget(AEffect* effect) {
  std::lock_guard<std::mutex> lock(gRegistryLock);
  gHosts.erase(effect);
}

std::size_t TestHost::Count(VstInt32 opcode) const {
  std::size_t n = 0;
  // Each match adds 1. This reads calls without callsLock_, so it is only sound once the plug-in
  // is quiet.
  for (const HostCall& call : calls) n += call.opcode == opcode;
  return n;
}

void TestHost::Rewind() {
  position_ = 0.0;
  playing_ = false;
  // Flags a change so time info requested during the first block carries kVstTransportChanged.
  transportChanged_ = true;
}

void TestHost::EndBlock(std::int32_t frames) {
  processing_ = false;
  playing_ = true;
  transportChanged_ = false;
  // After two 512-frame blocks, the position is 1024. The changed flag is clear from then on until
  // the next Rewind.
  position_ += frames;
}

VstIntPtr TestHost::CanDo(const char* capability) {
  if (!capability) return 0;
  static const char* const kDoes[] = {"sendVstTimeInfo", "startStopProcess", "receiveVstEvents", "receiveVstMidiEvent"};
  static const char* const kDoesNot[] = {"sendVstEvents",
                                         "sendVstMidiEvent",
                                         "sendVstMidiEventFlagIsRealtime",
                                         "reportConnectionChanges",
                                         "acceptIOChanges",
                                         "sizeWindow",
                                         "offline",
                                         "openFileSelector",
                                         "closeFileSelector",
                                         "editFile",
                                         "shellCategory",
                                         "supplyIdle",
                                         "asyncProcessing",
                                         "supportShell"};
  // The kDoes list is checked before kDoesNot. An unlisted capability, or a null one, answers 0.
  for (const char* text : kDoes) {
    if (std::strcmp(capability, text) == 0) return 1;
  }
  for (const char* text : kDoesNot) {
    if (std::strcmp(capability, text) == 0) return -1;
  }
  return 0;
}

VstIntPtr VSTCALLBACK TestHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                         float opt) {
  TestHost* host = nullptr;
  {
    std::lock_guard<std::mutex> lock(gRegistryLock);
    auto it = gHosts.find(effect);
    // An effect not yet in the map is one whose entry point is still running, so it goes to the
    // host under construction.
    host = it != gHosts.end() ? it->second : gConstructing;
  }
  // With no host at all, only the version query gets a non-zero answer.
  if (host) return host->Answer(opcode, index, value, ptr, opt);
  // Plug-ins ask for the version from anywhere, even before their record exists.
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

const VstTimeInfo* TestHost::FillTimeInfo() {
  // A steady 120 BPM 4/4 transport that starts playing with the first block.
  VstTimeInfo& t = timeInfo_;
  t = VstTimeInfo{};
  t.samplePos = position_;
  t.sampleRate = sampleRate_;
  t.tempo = answers.tempo;
  // Beats elapsed come from seconds times beats per second. For example, 88200 samples at 44100 Hz
  // and 120 BPM gives 2 s × 2 = 4.0 quarters.
  t.ppqPos = position_ / sampleRate_ * answers.tempo / 60.0;
  t.timeSigNumerator = answers.timeSigNumerator;
  t.timeSigDenominator = answers.timeSigDenominator;
  // In 4/4 this is 4 quarters, and in 6/8 it is 3. With a ppqPos of 9.5 in 4/4, barStartPos is 8.
  const double quartersPerBar = 4.0 * answers.timeSigNumerator / answers.timeSigDenominator;
  t.barStartPos = std::floor(t.ppqPos / quartersPerBar) * quartersPerBar;
  t.flags = kVstPpqPosValid | VstInt32{kVstTempoValid} | kVstBarsValid | VstInt32{kVstTimeSigValid};
  // Processing also counts as playing, so the first block already reports a running transport.
  if (playing_ || processing_) t.flags |= kVstTransportPlaying;
  if (transportChanged_) t.flags |= kVstTransportChanged;
  return &t;
}

VstIntPtr TestHost::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // The hook runs on the caller's thread before the switch and before the call is recorded.
  const bool isEdit = opcode == audioMasterBeginEdit || opcode == audioMasterAutomate || opcode == audioMasterEndEdit;
  if (isEdit && onEditCall) onEditCall(opcode);
  VstIntPtr result = 0;
  switch (opcode) {
    case audioMasterVersion:
      result = kVstVersion;
      break;
    case audioMasterGetProductString:
      result = CopyText(ptr, answers.productString, kVstMaxProductStrLen);
      break;
    case audioMasterGetVendorString:
      result = CopyText(ptr, answers.vendorString, kVstMaxVendorStrLen);
      break;
    case audioMasterGetVendorVersion:
      result = answers.vendorVersion;
      break;
    case audioMasterGetTime:
      // The pointer refers to timeInfo_, which each GetTime call overwrites.
      result = answers.giveTimeInfo ? reinterpret_cast<VstIntPtr>(FillTimeInfo()) : 0;
      break;
    case audioMasterProcessEvents:  // accepted and dropped: nothing here plays MIDI
      result = answers.processEventsResult;
      break;
    case audioMasterGetSampleRate:
      result = static_cast<VstIntPtr>(sampleRate_);
      break;
    case audioMasterGetBlockSize:
      result = blockSize_;
      break;
    case audioMasterGetCurrentProcessLevel:
      // Files are rendered as fast as the plug-in goes, not against a clock.
      result = processing_ ? kVstProcessLevelOffline : kVstProcessLevelUser;
      break;
    case audioMasterGetAutomationState:
      result = kVstAutomationOff;
      break;
    case audioMasterGetLanguage:
      result = kVstLangEnglish;
      break;
    case audioMasterGetDirectory:
      // The pointer refers to answers.directory's storage, which stays valid only while that
      // string is unchanged.
      result = answers.directory.empty() ? 0 : reinterpret_cast<VstIntPtr>(answers.directory.c_str());
      break;
    case audioMasterCanDo:
      // With sizeWindow granted, this turns the -1 that kDoesNot would give for "sizeWindow" into
      // 1. Every other capability goes to CanDo.
      result = answers.sizeWindow && ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0
                   ? 1
                   : CanDo(static_cast<const char*>(ptr));
      break;
    case audioMasterSizeWindow:
      result = answers.sizeWindow ? 1 : 0;  // the editor grows the host's window with its own
      break;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterUpdateDisplay:
      result = 1;  // acknowledged; there is no editor or automation lane to update
      break;
    default:  // automation, latencies, shell ids, window and I/O changes: nothing to do, 0
      break;
  }
  // Recorded after the switch so the stored result is the answer actually returned. The lock is
  // needed because plug-ins may call from several threads.
  if (recording) {
    std::lock_guard<std::mutex> lock(callsLock_);
    calls.push_back(HostCall{opcode, index, value, opt,
                             CarriesText(opcode) && ptr ? std::string(static_cast<const char*>(ptr)) : std::string(),
                             result, std::this_thread::get_id()});
  }
  return result;
}

PluginInstance::PluginInstance(TestHost& host, PluginEntry entry) : host_(host) {
  // A null entry yields an invalid instance without calling anything.
  AEffect* effect = entry ? host.CreateEffect(entry) : nullptr;
  // Anything without the record's magic is not an effect; it is not touched again.
  if (effect && effect->magic != kEffectMagic) {
    // Only unregistered; no dispatcher call is ever made on such a record.
    host.Forget(effect);
    effect = nullptr;
  }
  effect_ = effect;
}

PluginInstance::~PluginInstance() {
  Close();
}

void PluginInstance::Start(double sampleRate, std::int32_t blockSize) {
  // The host's rate, block size and transport are set first, so queries the plug-in makes during
  // the following calls see the new values.
  host_.SetSampleRate(sampleRate);
  host_.SetBlockSize(blockSize);
  host_.Rewind();
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effStartProcess);
  started_ = true;
}

void PluginInstance::Stop() {
  // Only undoes a Start, in reverse order: processing off, then mains off.
  if (!effect_ || !started_) return;
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  started_ = false;
}

void PluginInstance::Close() {
  if (!effect_) return;
  Stop();
  // effClose is the last dispatch. Forgetting the effect afterwards keeps callbacks made during
  // the close routed to this host. Clearing effect_ makes a second Close, or the destructor, a
  // no-op.
  effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
  host_.Forget(effect_);
  effect_ = nullptr;
}

VstIntPtr PluginInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // Needs a valid instance, because effect_ is dereferenced directly; the same holds for the
  // parameter calls below.
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

float PluginInstance::GetParameter(VstInt32 index) const {
  return effect_->getParameter(effect_, index);
}

void PluginInstance::SetParameter(VstInt32 index, float value) {
  effect_->setParameter(effect_, index, value);
}

std::string PluginInstance::Text(VstInt32 opcode, VstInt32 index) {
  // Generous buffer: plug-ins that overrun the standard's sizes still get a readable answer.
  char buffer[512];
  // Zeroed so a plug-in that writes nothing yields an empty string.
  std::memset(buffer, 0, sizeof buffer);
  Dispatch(opcode, index, 0, buffer);
  // The forced terminator bounds the read even if the plug-in filled all 512 bytes.
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

std::string PluginInstance::ProgramName(VstInt32 index) {
  char buffer[512] = {};
  Dispatch(effGetProgramNameIndexed, index, -1, buffer);
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

std::vector<std::uint8_t> PluginInstance::GetChunk(bool bank) {
  void* data = nullptr;
  // Index 0 asks for the bank and 1 for the current program. The plug-in points data at its own
  // buffer and returns the size, so the bytes are copied out.
  const VstIntPtr size = Dispatch(effGetChunk, bank ? 0 : 1, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

VstIntPtr PluginInstance::SetChunk(const std::vector<std::uint8_t>& bytes, bool bank) {
  std::vector<std::uint8_t> copy(bytes);  // the plug-in may not keep the host's memory
  return Dispatch(effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr>(copy.size()), copy.data());
}
