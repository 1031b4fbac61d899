// Program slots and the parameter state format.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "add_or_throw.h"
#include "effect_editor.h"
#include "effect_base.h"
#include "text.h"
#include "trace.h"

IProgramSlot* IEffectBase::FirstUninitialisedSlot() const {
  for (std::int32_t i = 0; i < programs_.Count(); ++i) {
    if (!Slot(i)->initialised) return Slot(i);
  }
  return nullptr;
}

bool IEffectBase::AddProgram(const char* name, std::initializer_list<double> values) {
  if (values.size() != std::size_t(NumParams())) return false;
  IProgramSlot* slot = FirstUninitialisedSlot();
  if (!slot) return false;
  // Stored as given: loading the program clamps each value to its parameter's range.
  for (const double value : values) {
    if (!slot->values.AppendDouble(value)) {
      slot->values.Clear();
      return false;
    }
  }
  slot->initialised = true;
  CopyText(slot->name, name);
  return true;
}

void IEffectBase::FillSlotWithCurrentValues(IProgramSlot* slot, const char* name) {
  slot->initialised = true;
  CopyText(slot->name, name ? name : "Default");
  SerializeParamValues(slot->values);
}

void IEffectBase::AddDefaultPrograms(const char* name, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (IProgramSlot* slot = FirstUninitialisedSlot()) FillSlotWithCurrentValues(slot, name);
  }
}

void IEffectBase::EnsureOneProgram() {
  if (programs_.Count() > 0) return;
  IProgramSlot* slot = AddOrThrow(programs_, new IProgramSlot());
  std::snprintf(slot->name, sizeof slot->name, "- %d -", 1);
  FillSlotWithCurrentValues(slot, "Default");
}

bool IEffectBase::SelectProgram(std::int32_t index) {
  IProgramSlot* slot = Slot(index);
  if (!slot) return false;
  bool success;
  if (slot->initialised) {
    success = UnserializeParams(slot->values, 0) > 0;
  } else {
    slot->initialised = true;
    MakeUserProgramName(slot->name, sizeof slot->name);
    success = SerializeParamValues(slot->values);
  }
  if (success) {
    currentProgram_ = index;
    RefreshEditorParams();
  }
  return success;
}

void IEffectBase::StoreCurrentProgram(const char* name) {
  IProgramSlot* slot = Slot(currentProgram_);
  if (!slot) return;
  slot->values.Clear();
  SerializeParamValues(slot->values);
  if (name && name[0] != '\0') CopyText(slot->name, name);
}

const char* IEffectBase::GetProgramName(std::int32_t index) const {
  const IProgramSlot* slot = Slot(index);
  return slot ? slot->name : "";
}

void IEffectBase::MakeUserProgramName(char* out, std::size_t capacity) const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < programs_.Count(); ++i) {
    if (std::strstr(Slot(i)->name, "user preset")) ++count;
  }
  std::snprintf(out, capacity, "%s %d", "user preset", count + 1);
}

bool IEffectBase::SerializeParamValues(StateChunk& chunk) {
  PlugLock lock(mutex_);
  bool ok = true;
  for (std::int32_t i = 0; i < NumParams(); ++i) ok = chunk.AppendDouble(ParamAt(i)->Value()) && ok;
  return ok && (NumParams() == 0 || chunk.Size() > 0);
}

std::int32_t IEffectBase::UnserializeParams(const StateChunk& chunk, std::int32_t start) {
  PlugLock lock(mutex_);
  std::int32_t position = start;
  for (std::int32_t i = 0; i < NumParams() && position >= 0; ++i) {
    IParameter* param = ParamAt(i);
    TraceHook("IEffectBase::UnserializeParams", "%d %s", {i, param->GetName()});
    double value = 0.0;
    if (chunk.ReadDouble(position, &value)) {
      position += 8;
    } else {
      position = -1;
      value = 0.0;
    }
    // A non-finite value (junk state) falls to the parameter's minimum.
    param->SetValueClamped(std::isfinite(value) ? value : param->Minimum());
  }
  for (std::int32_t i = 0; i < NumParams(); ++i) HandleParamChange(i);
  return position;
}

void IEffectBase::RefreshEditorParams() {
  if (!editor_) return;
  for (std::int32_t i = 0; i < NumParams(); ++i) editor_->ShowParamValue(i, ParamAt(i)->Value(), false);
}
