// The value-entry popup's rules: its state machine, placement, texts and what
// a committed text sets.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/parameter.h"
#include "editor/value_entry.h"

namespace {

// Each event is one ValueEntry call in Drive; Tick stands for TakeTickAction, whose returned
// action the step also checks.
enum class Event { FocusGained, FocusLost, Commit, RightPress, Repainted, Tick };

// The tick field is only read for Tick steps, so other steps can leave it at its default.
struct Step {
  Event event;
  ValueEntryState stateAfter;
  ValueEntryTick tick = ValueEntryTick::Collect;  // what the step's tick did (Tick steps only)
};

// Applies the steps in order and checks the state after every one; the step index in each message
// points at the step that failed.
void Drive(ValueEntry& entry, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    switch (s.event) {
      case Event::FocusGained:
        entry.OnFocusGained();
        break;
      case Event::FocusLost:
        entry.OnFocusLost();
        break;
      case Event::Commit:
        entry.OnCommitRequest();
        break;
      case Event::RightPress:
        entry.OnRightPress();
        break;
      case Event::Repainted:
        entry.OnRepainted();
        break;
      case Event::Tick:
        EXPECT_EQ(entry.TakeTickAction(), s.tick) << "step " << i;
        break;
    }
    EXPECT_EQ(entry.State(), s.stateAfter) << "step " << i;
  }
}

// The first tick while Idle only collects; after focus and a commit request the next tick reports
// Commit, and the state stays Commit after it, so the tick alone does not return to Idle. Close
// clears both pointers that Open stored.
TEST(ValueEntryStates, EnterCommitsOnTheNextTick) {
  ValueEntry entry;
  int control = 0;
  IParameter parameter;
  // Only the address of the control is compared, so a plain int stands in for it.
  entry.Open(&control, &parameter);
  EXPECT_FALSE(entry.HoldsInput());  // not given the focus when it opens
  Drive(entry, {{Event::Tick, ValueEntryIdle, ValueEntryTick::Collect},
                {Event::FocusGained, ValueEntryFocused},
                {Event::Commit, ValueEntryCommit},
                {Event::Tick, ValueEntryCommit, ValueEntryTick::Commit}});
  EXPECT_EQ(entry.Control(), &control);
  EXPECT_EQ(entry.Parameter(), &parameter);
  entry.Close();
  EXPECT_FALSE(entry.IsOpen());
  EXPECT_EQ(entry.Control(), nullptr);
  EXPECT_EQ(entry.Parameter(), nullptr);
}

// Only while focused does the popup hold the input; a right press cancels, the tick reports the
// cancel, and after it the popup no longer holds input.
TEST(ValueEntryStates, FocusedPopupHoldsInputUntilARightPressCancels) {
  ValueEntry entry;
  IParameter parameter;
  entry.Open(nullptr, &parameter);
  entry.OnFocusGained();
  EXPECT_TRUE(entry.HoldsInput());
  Drive(entry, {{Event::RightPress, ValueEntryCancel}, {Event::Tick, ValueEntryCancel, ValueEntryTick::Cancel}});
  EXPECT_FALSE(entry.HoldsInput());
}

// Losing the focus goes back to Idle without closing; each repaint moves to Refresh, the next tick
// reports Refresh and returns to Idle, and the tick after that collects again, so one repaint
// gives one refresh.
TEST(ValueEntryStates, UnfocusedPopupRefreshesAfterEachRepaint) {
  ValueEntry entry;
  IParameter parameter;
  entry.Open(nullptr, &parameter);
  Drive(entry, {{Event::FocusGained, ValueEntryFocused},
                {Event::FocusLost, ValueEntryIdle},  // clicked elsewhere: stays open, Idle
                {Event::Tick, ValueEntryIdle, ValueEntryTick::Collect},
                {Event::Repainted, ValueEntryRefresh},
                {Event::Tick, ValueEntryIdle, ValueEntryTick::Refresh},
                {Event::Tick, ValueEntryIdle, ValueEntryTick::Collect},
                {Event::RightPress, ValueEntryCancel},
                {Event::Tick, ValueEntryCancel, ValueEntryTick::Cancel}});
}

// A tick that finds the popup Focused reports Settle and moves it to Idle.
TEST(ValueEntryStates, AFocusedStateSeenByATickSettles) {
  ValueEntry entry;
  IParameter parameter;
  entry.Open(nullptr, &parameter);
  Drive(entry, {{Event::FocusGained, ValueEntryFocused}, {Event::Tick, ValueEntryIdle, ValueEntryTick::Settle}});
}

// Before Open every event leaves the state at Idle and a tick only collects.
TEST(ValueEntryStates, WithoutAPopupNothingChangesTheState) {
  ValueEntry entry;
  Drive(entry, {{Event::FocusGained, ValueEntryIdle},
                {Event::Commit, ValueEntryIdle},
                {Event::RightPress, ValueEntryIdle},
                {Event::Repainted, ValueEntryIdle},
                {Event::Tick, ValueEntryIdle, ValueEntryTick::Collect}});
  EXPECT_FALSE(entry.HoldsInput());
}

// A control at least 36 by 16 is covered exactly; a smaller one gets a 36 by 16 field centred on
// its centre, which truncates towards zero: 100..120 by 200..210 has centre (110, 205), giving x
// 110 − 18 = 92 and y 205 − 8 = 197, while −3..0 has centre −1.5, which becomes −1, giving −19 and
// −9.
TEST(ValueEntryPlacement, EditFieldCoversTheControlAndIsAtLeast36By16) {
  struct Case {
    std::int32_t left, top, right, bottom;
    PopupPlacement expected;
  };
  const Case cases[] = {
      {6, 106, 56, 156, {6, 106, 50, 50}},      // the Level knob: exactly over it
      {100, 200, 120, 210, {92, 197, 36, 16}},  // 20 x 10: centre (110, 205)
      {0, 0, 1, 1, {-18, -8, 36, 16}},          // centre truncates to (0, 0)
      {-3, -3, 0, 0, {-19, -9, 36, 16}},        // centre -1.5 truncates towards zero
  };
  for (const Case& c : cases) {
    const PopupPlacement p = PlaceEditField(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

// A two-valued enum showing "Off" for 0 and "On" for 1, set to the value given.
void SetUpOffOn(IParameter& p, std::int32_t value) {
  p.SetupEnum("Effect", value, 2);
  p.AddDisplayText(0, "Off");
  p.AddDisplayText(1, "On");
}

// The control 93..123 by 228..258 has its centre at (108, 243): the list is centred across it, x =
// 108 − 24 for a width of 48, and its top sits at the centre's y, so it opens downwards.
TEST(ValueEntryPlacement, DropDownListOpensDownwardsFromTheCentre) {
  IParameter effect;
  SetUpOffOn(effect, 1);
  ASSERT_EQ(LongestDisplayText(effect), 3);
  const PopupPlacement p = PlaceDropDownList(93, 228, 123, 258, LongestDisplayText(effect), effect.CountDisplayTexts());
  EXPECT_EQ(p.width, 48);
  EXPECT_EQ(p.height, 108);
  EXPECT_EQ(p.x, 108 - 24);
  EXPECT_EQ(p.y, 243);
}

// The text for the current value is "On"; matching is exact and case-sensitive, a text matching
// nothing gives −1, and once a second "On" is added at index 2 the later index is returned.
TEST(ValueEntryTexts, SelectionIsTheLastExactMatch) {
  IParameter p;
  SetUpOffOn(p, 1);
  char text[32];
  ValueEntryText(p, text, sizeof text);
  EXPECT_STREQ(text, "On");
  EXPECT_EQ(DropDownSelection(p, text), 1);
  EXPECT_EQ(DropDownSelection(p, "Off"), 0);
  EXPECT_EQ(DropDownSelection(p, "on"), -1);
  EXPECT_EQ(DropDownSelection(p, "0.5"), -1);
  p.AddDisplayText(2, "On");
  EXPECT_EQ(DropDownSelection(p, "On"), 2);
}

// Leading whitespace and one sign are skipped, then digits with an optional fraction and exponent
// are read up to the first other character: "12,5" gives 12 and an exponent with no digits is
// ignored ("2e" gives 2). No digits at all, a space after the sign, "inf", "nan" and the hex form
// all give 0; an overflow gives the largest double and an underflow gives 0.
TEST(ValueEntryTexts, DecimalNumbersAreReadFromTheFront) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"0.25", 0.25},
      {"  -3.5dB", -3.5},
      {"+7", 7.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e2", 100.0},
      {"1E-2x", 0.01},
      {"2e", 2.0},
      {"2e+", 2.0},
      {"abc", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"- 4", 0.0},
      {"\t12,5", 12.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"1e999", std::numeric_limits<double>::max()},
      {"1e-999", 0.0},
      {"0.25\r\n", 0.25},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDecimalNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ReadDecimalNumber(nullptr), 0.0);
}

TEST(ValueEntryCommit, TextBecomesTheNormalisedValue) {
  IParameter knob;
  knob.SetupDouble("Level", 0.5, 0.0, 1.0, 0.01, "");
  IParameter gain;
  gain.SetupDouble("Low", 0.0, -12.0, 12.0, 0.1, "dB");
  IParameter cut;  // shown with its sign turned: typing 6 means -6
  cut.SetupDouble("Cut", 0.0, -12.0, 12.0, 0.1, "dB");
  cut.SetDisplayNegated(true);
  IParameter squared;  // normalised x stands for 100 x^2
  squared.SetupDouble("Sweep", 0.0, 0.0, 100.0, 1.0, "");
  squared.SetShape(2.0);
  IParameter effect;
  SetUpOffOn(effect, 0);
  struct Case {
    const IParameter* parameter;
    const char* text;
    double normalized;
  };
  const Case cases[] = {
      {&knob, "0.25", 0.25}, {&knob, "abc", 0.0},   {&knob, "7", 1.0},     {&knob, "-1", 0.0},
      {&gain, "6", 0.75},    {&gain, "-12", 0.0},   {&gain, "abc", 0.5},  // 0 dB is the middle
      {&cut, "6", 0.25},     {&cut, "-12", 1.0},    {&squared, "25", 0.5}, {&squared, "64", 0.8},
      {&effect, "On", 1.0},  {&effect, "Off", 0.0}, {&effect, "on", 0.0},  {&effect, "1", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CommittedNormalizedValue(*c.parameter, c.text), c.normalized)
        << c.parameter->GetName() << " " << c.text;
  }
}

}  // namespace
