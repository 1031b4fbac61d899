/*
 * Constructs and destroys the format-neutral instance and supplies its defaults. The constructor
 * builds parameters, programs and channel records from the description and undoes them through
 * DestroyAll if any step throws; the class's operator new and delete align heap instances; the
 * rest attaches the editor under the instance lock, decodes the packed version and records the
 * host.
 */
#include "effect_base.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "effect_editor.h"
#include "add_or_throw.h"
#include "text.h"
#include "trace.h"

IEffectBase::IEffectBase(const EffectDescription& description)
    : uniqueId_(description.uniqueId),
      makerId_(description.makerId),
      version_(description.version),
      doesChunks_(description.doesChunks),
      isInstrument_(description.isInstrument),
      latency_(description.latency) {
  TraceHook("IEffectBase::IEffectBase", "%s:%s", {description.effectName, ""});
  try {
    for (std::int32_t i = 0; i < description.numParams; ++i) AddOrThrow(params_, new IParameter());
    for (std::int32_t i = 0; i < description.numPrograms; ++i) {
      IProgramSlot* slot = AddOrThrow(programs_, new IProgramSlot());
      // Placeholder names count from one, so slot 0 reads "- 1 -".
      std::snprintf(slot->name, sizeof slot->name, "- %d -", i + 1);
    }
    CopyText(effectName_, description.effectName);
    CopyText(productName_, description.productName);
    CopyText(makerName_, description.makerName);
    ParseChannelConfigurations(description.channelIO);
  } catch (...) {
    // A throwing constructor never runs the destructor, so the partly built lists are freed here
    // before rethrowing.
    DestroyAll();
    throw;
  }
}

// The block is over-allocated from the C heap; the address malloc gave sits
// just before the aligned start, where operator delete finds it.
void* IEffectBase::operator new(std::size_t size) {
  // The extra bytes hold the stored pointer and the rounding up: with 4-byte pointers, raw =
  // 0x1004 gives first = 0x1008 and aligned = 0x1040, and raw is kept at 0x103C.
  void* raw = std::malloc(size + kInstanceAlignment + sizeof(void*));
  if (!raw) throw std::bad_alloc();
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  void* aligned = reinterpret_cast<void*>((first + kInstanceAlignment - 1) & ~std::uintptr_t(kInstanceAlignment - 1));
  static_cast<void**>(aligned)[-1] = raw;
  return aligned;
}

void IEffectBase::operator delete(void* memory) noexcept {
  // Only blocks from this operator new carry the malloc address one word before them.
  if (memory) std::free(static_cast<void**>(memory)[-1]);
}

IEffectBase::~IEffectBase() {
  DestroyAll();
}

void IEffectBase::DestroyAll() {
  delete editor_;
  editor_ = nullptr;
  params_.DeleteAll();
  programs_.DeleteAll();
  inputChannels_.DeleteAll();
  outputChannels_.DeleteAll();
  channelConfigs_.DeleteAll();
}

void IEffectBase::HandleMidiMessage(const IMidiMessage& message) {
  SendMidiMessage(message);
}

bool IEffectBase::GetMidiNoteName(std::int32_t /*note*/, char* name) {
  if (name) name[0] = '\0';
  return false;
}

bool IEffectBase::SaveState(StateChunk& chunk) {
  return SerializeParamValues(chunk);
}

std::int32_t IEffectBase::LoadState(const StateChunk& chunk, std::int32_t start) {
  return UnserializeParams(chunk, start);
}

HostKind IEffectBase::IdentifyHost() {
  return host_;
}

void IEffectBase::ChangeLatency(std::int32_t frameCount) {
  latency_ = frameCount;
}

void IEffectBase::AttachEditor(IEffectEditor* editor) {
  if (!editor) return;
  PlugLock lock(mutex_);
  // The new editor shows every current value before it draws; the old one is deleted unless the
  // same editor is attached again.
  for (std::int32_t i = 0; i < NumParams(); ++i) editor->ShowParamValue(i, ParamAt(i)->ToNormalized(), true);
  editor->PrepareDrawing();
  if (editor_ != editor) delete editor_;
  editor_ = editor;
}

std::int32_t IEffectBase::GetVersion(bool decimal) const {
  if (!decimal) return version_;
  const std::uint32_t packed = static_cast<std::uint32_t>(version_);
  // Decodes major, minor and patch from the high bits, bits 8 to 15 and the low byte: 0x010203
  // gives (1 x 100 + 2) x 100 + 3 = 10203.
  return static_cast<std::int32_t>(((packed / 65536) * 100 + (packed / 256 % 256)) * 100 + packed % 256);
}

void IEffectBase::SetHost(const char* productString, std::int32_t packedVersion) {
  host_ = LookUpHost(productString);
  hostVersion_ = packedVersion;
  TraceHook("IEffectBase::SetHost", "host_%sknown:%s:v%d.%d",
            {host_ == HostUnrecognised ? "un" : "", productString ? productString : "", packedVersion >> 16,
             (packedVersion >> 8) & 0xFF});
}
