// Typing into the value-entry field the X11 window draws: each key's effect on
// the text and what it asks of the popup.
#include <gtest/gtest.h>

#include <string>

#include "editor/value_entry_typing.h"

namespace {

// Keys with no printable character of their own; Type takes the keysym and the character the key
// produced side by side, so every case gives both.
constexpr std::uint32_t kBackSpace = 0xff08, kReturn = 0xff0d, kKeypadEnter = 0xff8d, kEscape = 0xff1b;
constexpr std::uint32_t kUp = 0xff52, kDown = 0xff54, kShift = 0xffe1, kTab = 0xff09;

// Each case starts from its own text, presses one key and checks the verdict and the text after
// it; Commit, Cancel, Previous, Next and Ignored all leave the text as it was, and the
// 31-character case shows a full field refusing a further character.
TEST(ValueEntryTyping, EachKeyEditsOrAsks) {
  struct Case {
    const char* name;
    const char* before;
    std::uint32_t keysym;
    // What the key produced with its modifiers; the text follows this and not the keysym, which is
    // why '=' pressed with shift adds '+'.
    char character;
    TypedKey result;
    const char* after;
  };
  const Case cases[] = {
      {"digit added at the end", "0.5", '7', '7', TypedKey::Edited, "0.57"},
      {"shifted character as typed", "", '=', '+', TypedKey::Edited, "+"},
      {"keypad digit by its character", "1", 0xff9c, '1', TypedKey::Edited, "11"},
      {"backspace takes the last", "0.25", kBackSpace, '\b', TypedKey::Edited, "0.2"},
      {"backspace on nothing", "", kBackSpace, '\b', TypedKey::Ignored, ""},
      {"return commits", "3", kReturn, '\r', TypedKey::Commit, "3"},
      {"keypad enter commits", "3", kKeypadEnter, '\r', TypedKey::Commit, "3"},
      {"escape cancels", "3", kEscape, 0x1b, TypedKey::Cancel, "3"},
      {"up and down step a list", "On", kUp, 0, TypedKey::Previous, "On"},
      {"", "On", kDown, 0, TypedKey::Next, "On"},
      {"shift alone types nothing", "1", kShift, 0, TypedKey::Ignored, "1"},
      {"tab is no character", "1", kTab, '\t', TypedKey::Ignored, "1"},
      {"full field takes no more", "1234567890123456789012345678901", '5', '5', TypedKey::Ignored,
       "1234567890123456789012345678901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh instance per case, so no text carries over from one case to the next.
    ValueEntryTyping typing;
    typing.SetText(c.before);
    EXPECT_EQ(typing.Type(c.keysym, c.character), c.result);
    EXPECT_STREQ(typing.Text(), c.after);
  }
}

// SetText cuts a longer text to kMaxLength (40 nines come back as exactly kMaxLength nines), and a
// null pointer empties the field instead of keeping the old text.
TEST(ValueEntryTyping, SetTextKeepsWhatTheCommitReads) {
  ValueEntryTyping typing;
  typing.SetText(std::string(40, '9').c_str());
  EXPECT_EQ(std::string(typing.Text()), std::string(ValueEntryTyping::kMaxLength, '9'));
  typing.SetText(nullptr);
  EXPECT_STREQ(typing.Text(), "");
}

}  // namespace
