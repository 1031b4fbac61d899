/*
 * Binds the effect core to the VST 2.4 ABI. The constructor fills the AEffect record with the
 * static entry points, channel counts and capability flags, and later calls keep that record in
 * step with the core. Every host query and notification goes through CallHost, which answers 0
 * when there is no callback, so readers treat 0 or a null time pointer as no answer. The host's
 * identity is cached under the instance lock, and ApplyHostQuirks, run once, uses it to trim
 * channels and then republish the counts. MIDI output is sent one event at a time as a
 * single-entry VstEvents list.
 */
#include "effect_vst.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "../core/text.h"
#include "../core/trace.h"
#include "../core/effect_editor.h"

IEffectVST::IEffectVST(audioMasterCallback hostCallback, const EffectDescription& description)
    : IEffectBase(description), hostCallback_(hostCallback), doesMidi_(description.doesMidi) {
  TraceHook("IEffectVST::IEffectVST", "%s", {description.effectName});
  effect_.magic = kEffectMagic;
  effect_.dispatcher = &VSTDispatcher;
  effect_.process = &VSTProcess;
  effect_.setParameter = &VSTSetParameter;
  effect_.getParameter = &VSTGetParameter;
  effect_.processReplacing = &VSTProcessReplacing;
  effect_.processDoubleReplacing = &VSTProcessDoubleReplacing;
  effect_.numPrograms = NumPrograms();
  effect_.numParams = NumParams();
  effect_.numInputs = NumInputChannels();
  effect_.numOutputs = NumOutputChannels();
  effect_.uniqueID = description.uniqueId;
  effect_.version = GetVersion(true);
  effect_.ioRatio = 1.0f;
  // object points back at this instance; FromEffect relies on it to route the static entry points.
  effect_.object = this;
  effect_.initialDelay = description.latency;

  // Replacing and double-replacing processing are always advertised; the chunk, mono and synth
  // flags depend on the description and LegalIO, and AttachEditor adds the editor flag later.
  effect_.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (description.doesChunks) effect_.flags |= effFlagsProgramChunks;
  if (LegalIO(1, -1)) effect_.flags |= effFlagsCanMono;
  if (description.isInstrument) effect_.flags |= effFlagsIsSynth;

  inputArrangement_.numChannels = NumInputChannels();
  outputArrangement_.numChannels = NumOutputChannels();

  // Every declared channel starts out connected; ApplyHostQuirks may disconnect some inputs later.
  ConnectInputs(0, NumInputChannels(), true);
  ConnectOutputs(0, NumOutputChannels(), true);
  ChangeBlockSize(1024);
  // If the block size did not become 1024, construction fails with std::bad_alloc rather than
  // producing an instance at a size it could not reach.
  if (BlockSize() != 1024) throw std::bad_alloc();
}

IEffectVST::~IEffectVST() = default;

VstIntPtr IEffectVST::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return hostCallback_ ? hostCallback_(&effect_, opcode, index, value, ptr, opt) : 0;
}

void IEffectVST::BeginParamEdit(std::int32_t paramIndex) {
  CallHost(audioMasterBeginEdit, paramIndex, 0, nullptr, 0);
}

void IEffectVST::NotifyParamChange(std::int32_t paramIndex, double normalizedValue) {
  CallHost(audioMasterAutomate, paramIndex, 0, nullptr, static_cast<float>(normalizedValue));
}

void IEffectVST::EndParamEdit(std::int32_t paramIndex) {
  CallHost(audioMasterEndEdit, paramIndex, 0, nullptr, 0);
}

std::int32_t IEffectVST::GetSamplePosition() {
  const auto* time = reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, 0, nullptr, 0));
  // Only positions in [0, 2^31) fit an int32, so negative, oversized or missing positions read as
  // 0.
  if (time && time->samplePos >= 0.0 && time->samplePos < 2147483648.0) return std::int32_t(time->samplePos);
  return 0;
}

double IEffectVST::QueryTempo() {
  if (!hostCallback_) return 0.0;
  // The value argument carries the flag being requested; the answer is used only when the host
  // marks tempo valid, and a negative tempo reads as 0.
  const auto* time = reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, kVstTempoValid, nullptr, 0));
  if (time && (time->flags & kVstTempoValid) && time->tempo >= 0.0) return time->tempo;
  return 0.0;
}

void IEffectVST::QueryTimeSignature(std::int32_t* numerator, std::int32_t* denominator) {
  *numerator = 0;
  *denominator = 0;
  // Both outputs are already zeroed, so the caller gets 0/0 when the host has no time info, sets
  // no valid flag or reports a negative part.
  const auto* time =
      reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, kVstTimeSigValid, nullptr, 0));
  if (time && (time->flags & kVstTimeSigValid) && time->timeSigNumerator >= 0 && time->timeSigDenominator >= 0) {
    *numerator = time->timeSigNumerator;
    *denominator = time->timeSigDenominator;
  }
}

namespace {

// major * 10000 + minor * 100 + revision, as hosts report their version, to
// major * 65536 + minor * 256 + revision. An answer whose packed form does not
// fit 32 bits saturates.
std::int32_t PackDecimalVersion(VstIntPtr decimal) {
  const std::int64_t v = decimal;
  // major is clamped to ±2^20 so that major * 65536 cannot overflow int64 for an extreme answer;
  // for example, 10203 packs to 1*65536 + 2*256 + 3 = 66051.
  const std::int64_t major = std::clamp<std::int64_t>(v / 10000, -(std::int64_t(1) << 20), std::int64_t(1) << 20);
  const std::int64_t packed = major * 65536 + (v % 10000) / 100 * 256 + v % 100;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(packed, INT32_MIN, INT32_MAX));
}

}  // namespace

// Asks the host with no lock held; the answer is kept under the instance lock.
HostKind IEffectVST::IdentifyHost() {
  {
    PlugLock lock(Mutex());
    if (Host() != HostNotAsked) return Host();
  }
  char product[256] = {};
  CallHost(audioMasterGetProductString, 0, 0, product, 0);
  product[sizeof product - 1] = '\0';  // a host may fill the buffer without a terminator
  std::int32_t packed = 0;
  // The vendor version is asked for only when the host named its product; otherwise packed stays
  // 0.
  if (product[0] != '\0') {
    packed = PackDecimalVersion(CallHost(audioMasterGetVendorVersion, 0, 0, nullptr, 0));
  }
  // The lock is retaken only to store the answer, so two threads asking at once may both query the
  // host and both store a result.
  PlugLock lock(Mutex());
  SetHost(product, packed);
  return Host();
}

void IEffectVST::UpdateEditorRect(std::int32_t /*width*/, std::int32_t /*height*/) {
  // With no editor the rectangle keeps its previous value; the width and height arguments are
  // ignored and the editor's pixel size is read instead.
  if (!Editor()) return;
  // The window may change its scale on its own thread while a host reads the rectangle.
  PlugLock lock(Mutex());
  editRect_.top = 0;
  editRect_.left = 0;
  editRect_.bottom = static_cast<std::int16_t>(Editor()->PixelHeight());
  editRect_.right = static_cast<std::int16_t>(Editor()->PixelWidth());
}

bool IEffectVST::RequestEditorSize(std::int32_t width, std::int32_t height) {
  // The pointer argument is non-const, hence the writable static string; only an answer of exactly
  // 1 counts as support, so with no callback the request always fails.
  static char sizeWindow[] = "sizeWindow";
  if (CallHost(audioMasterCanDo, 0, 0, sizeWindow, 0) != 1) return false;
  return CallHost(audioMasterSizeWindow, width, height, nullptr, 0) != 0;
}

void IEffectVST::ApplyHostQuirks() {
  // quirksApplied_ makes this a one-time step per instance; later calls return at once.
  if (quirksApplied_) return;
  quirksApplied_ = true;
  const HostKind host = IdentifyHost();
  // These hosts offer more than two channels but feed only the first two inputs.
  if (host == HostForte || host == HostAudition || host == HostOrion || host == HostSawStudio) {
    if (NumInputChannels() > 2) ConnectInputs(2, NumInputChannels() - 2, false);
    if (NumOutputChannels() > 2) ConnectOutputs(2, NumOutputChannels() - 2, true);
  }
  // The counts are republished whether or not a quirk applied, so the record and both arrangements
  // match the core afterwards.
  effect_.numInputs = NumInputChannels();
  inputArrangement_.numChannels = NumInputChannels();
  effect_.numOutputs = NumOutputChannels();
  outputArrangement_.numChannels = NumOutputChannels();
}

void IEffectVST::AttachEditor(IEffectEditor* editor) {
  if (!editor) return;
  IEffectBase::AttachEditor(editor);
  // The flag is only ever added, never cleared; a null editor was already ignored above.
  if (OffersEditor()) effect_.flags |= effFlagsHasEditor;
  UpdateEditorRect(editor->Width(), editor->Height());
}

bool IEffectVST::OffersEditor() const {
  return Editor() && Editor()->IsEditorOffered();
}

void IEffectVST::ChangeLatency(std::int32_t frameCount) {
  // Keeps the record's initialDelay in step with the latency the core stores.
  effect_.initialDelay = frameCount;
  IEffectBase::ChangeLatency(frameCount);
}

bool IEffectVST::SendMidiMessage(const IMidiMessage& message) {
  // Value-initialised so every field left unset is zero; only the frame offset and the status and
  // two data bytes are filled.
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = message.frameOffset;
  event.midiData[0] = static_cast<char>(message.status);
  event.midiData[1] = static_cast<char>(message.data1);
  event.midiData[2] = static_cast<char>(message.data2);
  return ForwardEvent(reinterpret_cast<VstEvent*>(&event));
}

bool IEffectVST::SendMidiMessages(const IMidiMessage* messages, std::int32_t count) {
  bool all = true;
  // SendMidiMessage is evaluated before "&& all", so one failure does not skip later messages; the
  // result is true only if every send succeeded, and true when count is 0.
  for (std::int32_t i = 0; i < count; ++i) all = SendMidiMessage(messages[i]) && all;
  return all;
}

bool IEffectVST::ForwardEvent(VstEvent* event) {
  // The list holds one event followed by a null entry; success needs a host answer of exactly 1,
  // so with no callback the result is false.
  VstEvents list{};
  list.numEvents = 1;
  list.reserved = 0;
  list.events[0] = event;
  list.events[1] = nullptr;
  return CallHost(audioMasterProcessEvents, 0, 0, &list, 0) == 1;
}

void IEffectVST::WriteChunkHeader(StateChunk& chunk) {
  // Clearing first makes every header start a fresh chunk, with the marker and then the version,
  // each written as an int32.
  chunk.Clear();
  chunk.AppendInt32(kChunkMarker);
  chunk.AppendInt32(kChunkVersion);
}
