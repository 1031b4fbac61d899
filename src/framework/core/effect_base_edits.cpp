// Edits from the editor and the host calls they owe: the state changes under
// the instance lock, the host hears of it after the lock is released.
#include "effect_base.h"
#include "trace.h"

void IEffectBase::BeginEditFromGUI(std::int32_t paramIndex) {
  PlugLock lock(mutex_);
  // The host hears of the edit with its first change.
  if (ParamAt(paramIndex)) openEdits_.Open(paramIndex);
}

void IEffectBase::SetParameterFromGUI(std::int32_t paramIndex, double normalizedValue) {
  TraceHook("IEffectBase::SetParameterFromGUI", "%d:%f", {paramIndex, normalizedValue});
  {
    PlugLock lock(mutex_);
    IParameter* param = ParamAt(paramIndex);
    // A value that is not a number never reaches a parameter; the rest is kept within 0..1.
    if (!param || !(normalizedValue == normalizedValue)) return;
    normalizedValue = normalizedValue < 0.0 ? 0.0 : (normalizedValue > 1.0 ? 1.0 : normalizedValue);
    param->SetFromNormalized(normalizedValue);
    // A change outside a press and release (a wheel notch, a double click, a
    // typed value, the foot switch) is a gesture of its own.
    const bool framed = !openEdits_.Contains(paramIndex);
    if (framed || openEdits_.MarkBegun(paramIndex)) hostNotices_.Push({HostNoticeKind::BeginEdit, paramIndex, 0.0});
    hostNotices_.Push({HostNoticeKind::Automate, paramIndex, normalizedValue});
    if (framed) hostNotices_.Push({HostNoticeKind::EndEdit, paramIndex, 0.0});
    HandleParamChange(paramIndex);
  }
  DeliverHostNoticesUnlessHeld();
}

void IEffectBase::EndEditFromGUI(std::int32_t paramIndex) {
  {
    PlugLock lock(mutex_);
    if (!openEdits_.Close(paramIndex)) return;
    hostNotices_.Push({HostNoticeKind::EndEdit, paramIndex, 0.0});
  }
  DeliverHostNoticesUnlessHeld();
}

void IEffectBase::HoldHostNotices() {
  noticeHolds_.fetch_add(1);
}

void IEffectBase::ReleaseHostNotices(bool deliver) {
  if (noticeHolds_.fetch_sub(1) == 1 && deliver) DeliverHostNotices();
}

void IEffectBase::DeliverHostNoticesUnlessHeld() {
  if (noticeHolds_.load() == 0) DeliverHostNotices();
}

void IEffectBase::DeliverHostNotices() {
  if (mutex_.HeldByThisThread()) return;
  HostNotice batch[HostNoticeQueue::kCapacity];
  for (;;) {
    std::int32_t count = 0;
    {
      PlugLock lock(mutex_);
      // One thread at a time, so the host hears every gesture in order; the
      // one delivering comes back for what others added meanwhile.
      if (deliveringNotices_) return;
      count = hostNotices_.TakeAll(batch);
      if (count == 0) return;
      deliveringNotices_ = true;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const HostNotice& notice = batch[i];
      switch (notice.kind) {
        case HostNoticeKind::BeginEdit:
          BeginParamEdit(notice.paramIndex);
          break;
        case HostNoticeKind::Automate:
          NotifyParamChange(notice.paramIndex, notice.value);
          break;
        case HostNoticeKind::EndEdit:
          EndParamEdit(notice.paramIndex);
          break;
      }
    }
    PlugLock lock(mutex_);
    deliveringNotices_ = false;
  }
}
