/*
 * Both classes live in fixed arrays (128 notices, 16 edits), are searched linearly and never
 * allocate; their callers keep them under the instance lock.
 */
#include "host_notices.h"

void HostNoticeQueue::Push(const HostNotice& notice) {
  if (count_ < kCapacity) {
    notices_[count_++] = notice;
    return;
  }
  // Once the queue is full, BeginEdit and EndEdit are dropped here; an Automate still lands by
  // overwriting the newest waiting Automate for the same parameter, searched from the back.
  if (notice.kind != HostNoticeKind::Automate) return;
  for (std::int32_t i = count_ - 1; i >= 0; --i) {
    HostNotice& waiting = notices_[i];
    if (waiting.kind == HostNoticeKind::Automate && waiting.paramIndex == notice.paramIndex) {
      waiting.value = notice.value;
      return;
    }
  }
}

// Copies then empties the queue, so out needs room for kCapacity notices.
std::int32_t HostNoticeQueue::TakeAll(HostNotice* out) {
  const std::int32_t count = count_;
  for (std::int32_t i = 0; i < count; ++i) out[i] = notices_[i];
  count_ = 0;
  return count;
}

std::int32_t OpenEdits::Find(std::int32_t paramIndex) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    if (edits_[i].paramIndex == paramIndex) return i;
  }
  return -1;
}

bool OpenEdits::Open(std::int32_t paramIndex) {
  if (Find(paramIndex) >= 0 || count_ == kCapacity) return false;
  edits_[count_++] = {paramIndex, false};
  return true;
}

bool OpenEdits::MarkBegun(std::int32_t paramIndex) {
  const std::int32_t i = Find(paramIndex);
  if (i < 0 || edits_[i].begun) return false;
  edits_[i].begun = true;
  return true;
}

bool OpenEdits::Close(std::int32_t paramIndex) {
  const std::int32_t i = Find(paramIndex);
  if (i < 0) return false;
  const bool begun = edits_[i].begun;
  // The last entry moves into the freed place, so the order of open edits is not kept.
  edits_[i] = edits_[--count_];
  return begun;
}
