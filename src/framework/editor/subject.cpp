/*
 * Keeps a lazily made list of distinct, unowned observers and calls each one when a change was
 * flagged since the last check.
 */
#include "subject.h"

ISubject::~ISubject() {
  delete observers_;
}

void ISubject::AddObserver(IObserverInterface* observer) {
  if (!observer) return;
  if (!observers_) observers_ = new PointerList<IObserverInterface>(32);
  for (std::int32_t i = 0; i < observers_->Count(); ++i)
    if (observers_->Get(i) == observer) return;
  observers_->Add(observer);
}

void ISubject::NotifyIfChanged() {
  if (!observers_ || !changed_.Exchange(false)) return;
  // Counted once, so observers added during a round wait for the next.
  const std::int32_t count = observers_->Count();
  for (std::int32_t i = 0; i < count; ++i) observers_->Get(i)->OnSubjectChanged();
}
