// The edit calls the editor owes the host (BeginEdit, Automate, EndEdit),
// written down while the instance lock is held and made once it is released:
// a host may take its own engine lock in these callbacks, and its audio
// thread may hold that lock while it waits for ours.
#pragma once

#include <cstdint>

enum class HostNoticeKind : std::uint8_t { BeginEdit, Automate, EndEdit };

struct HostNotice {
  HostNoticeKind kind;
  std::int32_t paramIndex;
  double value;  // the normalised value, for Automate
};

// A fixed queue, kept under the instance lock: no allocation on any thread.
class HostNoticeQueue {
 public:
  static constexpr std::int32_t kCapacity = 128;

  // Appends in order. A full queue keeps the frames of every gesture and lets
  // a new value replace the last one waiting for the same parameter; only
  // then is a notice dropped.
  void Push(const HostNotice& notice);
  // Moves every notice, oldest first, into out (room for kCapacity); the count.
  std::int32_t TakeAll(HostNotice* out);
  bool IsEmpty() const { return count_ == 0; }

 private:
  HostNotice notices_[kCapacity] = {};
  std::int32_t count_ = 0;
};

// Which parameters the user is in the middle of editing (between a press and
// its release), and whether the host has been told the edit began: it is told
// with the first change, so a press that changes nothing tells it nothing, a
// change outside a press gets a frame of its own, and no end goes unmatched.
class OpenEdits {
 public:
  static constexpr std::int32_t kCapacity = 16;

  // False when already open or when no room is left (the edit's changes are then framed one by one).
  bool Open(std::int32_t paramIndex);
  bool Contains(std::int32_t paramIndex) const { return Find(paramIndex) >= 0; }
  // True the first time it is asked for an open edit: BeginEdit is owed now.
  bool MarkBegun(std::int32_t paramIndex);
  // Closes the edit; true when its beginning was told, so EndEdit is owed.
  bool Close(std::int32_t paramIndex);

 private:
  struct Edit {
    std::int32_t paramIndex;
    bool begun;
  };
  std::int32_t Find(std::int32_t paramIndex) const;

  Edit edits_[kCapacity] = {};
  std::int32_t count_ = 0;
};
