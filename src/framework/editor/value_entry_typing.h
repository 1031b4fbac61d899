// What typing does to the value-entry popup's text where the window draws the
// field itself: printable characters are added at the end, Backspace takes
// the last one away, Enter asks for a commit and Escape for a cancel. Keys
// arrive as X keysyms with the character they type. Plain code, no X11 headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "value_entry.h"

enum class TypedKey { Ignored, Edited, Commit, Cancel, Previous, Next };

class ValueEntryTyping {
 public:
  // At most this many characters: what the commit reads.
  static constexpr std::size_t kMaxLength = kValueEntryTextCapacity - 1;

  const char* Text() const { return text_; }
  // Replaces the text, cut to kMaxLength characters; none empties it.
  void SetText(const char* text);
  // Applies one key press; Previous and Next are the up and down arrows.
  TypedKey Type(std::uint32_t keysym, char character);

 private:
  char text_[kValueEntryTextCapacity] = {};
  std::size_t length_ = 0;
};
