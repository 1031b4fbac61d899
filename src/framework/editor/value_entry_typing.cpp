/*
 * Edits a fixed buffer of at most kMaxLength characters from key presses: command keys are matched
 * by keysym first, and only printable ASCII is appended. The buffer stays terminated after every
 * call.
 */
#include "value_entry_typing.h"

#include <cstring>

namespace {

// X keysyms (X11/keysymdef.h) of the keys that edit rather than type.
constexpr std::uint32_t kKeysymBackSpace = 0xff08;
constexpr std::uint32_t kKeysymReturn = 0xff0d;
constexpr std::uint32_t kKeysymKeypadEnter = 0xff8d;
constexpr std::uint32_t kKeysymEscape = 0xff1b;
constexpr std::uint32_t kKeysymUp = 0xff52;
constexpr std::uint32_t kKeysymDown = 0xff54;

}  // namespace

void ValueEntryTyping::SetText(const char* text) {
  length_ = text ? std::strlen(text) : 0;
  // Longer text is cut: 40 characters keep the first 31.
  if (length_ > kMaxLength) length_ = kMaxLength;
  if (length_ > 0) std::memcpy(text_, text, length_);
  text_[length_] = '\0';
}

TypedKey ValueEntryTyping::Type(std::uint32_t keysym, char character) {
  switch (keysym) {
    case kKeysymReturn:
    case kKeysymKeypadEnter:
      return TypedKey::Commit;
    case kKeysymEscape:
      return TypedKey::Cancel;
    case kKeysymUp:
      return TypedKey::Previous;
    case kKeysymDown:
      return TypedKey::Next;
    case kKeysymBackSpace:
      if (length_ == 0) return TypedKey::Ignored;
      text_[--length_] = '\0';
      return TypedKey::Edited;
    default:
      break;
  }
  // Printable ASCII only: the commit reads numbers and display texts.
  if (character < 0x20 || character > 0x7e || length_ >= kMaxLength) return TypedKey::Ignored;
  text_[length_++] = character;
  text_[length_] = '\0';
  return TypedKey::Edited;
}
