// A control others can follow: observers are told of changes once per timer
// tick, when the surface collects what needs painting.
#pragma once

#include "core/pointer_list.h"
#include "shared_value.h"

class IObserverInterface {
 public:
  virtual void OnSubjectChanged() = 0;
  virtual ~IObserverInterface() = default;
};

class ISubject {
 public:
  ISubject() = default;
  virtual ~ISubject();
  ISubject(const ISubject&) = delete;
  ISubject& operator=(const ISubject&) = delete;

  // Adding an observer twice keeps one entry. Observers are not owned.
  void AddObserver(IObserverInterface* observer);
  // Tells every observer, in the order they were added, when something changed since the last call.
  void NotifyIfChanged();

 protected:
  void SetChanged() { changed_ = true; }

 private:
  PointerList<IObserverInterface>* observers_ = nullptr;
  SharedValue<bool> changed_{false};
};
