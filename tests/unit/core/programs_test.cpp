/*
 * Unit tests for CoreEffect's program slots. Fresh slots are named "- n -" and start
 * uninitialised. AddProgram stores one raw double per parameter, and SelectProgram later loads the
 * slot, clamping each value and calling the change handler and the editor. Selecting an empty slot
 * turns the current values into a numbered user preset, and StoreCurrentProgram overwrites the
 * current slot. The tests also cover attaching an editor, which the core then owns, and setting a
 * value from the GUI, which tells the host the clamped control value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core_effect.h"
#include "fake_editor.h"

namespace {

// Six parameters (five knobs and the on/off switch) and a handful of slots.
class ProgramsTest : public ::testing::Test {
 protected:
  // The pedal parameters start with five knobs at 0.5 and the switch at 1. These are the values
  // the tests compare against as "current values".
  ProgramsTest() { effect_.DefinePedalParams(); }

  // A slot holds one little-endian double per parameter, so a six-parameter slot has 48 bytes.
  Bytes SlotBytes(std::int32_t index) const { return ChunkBytes(effect_.ProgramAt(index)->values); }

  CoreEffect effect_{6, "1-1 2-2", 4};
};

TEST_F(ProgramsTest, NewSlotsAreNumberedAndUninitialised) {
  CoreEffect sixteen(6, "1-1 2-2", 16);
  ASSERT_EQ(sixteen.NumPrograms(), 16);
  for (int i = 0; i < 16; ++i) {
    // Slots are named from 1 even though their indices start at 0.
    EXPECT_EQ(std::string(sixteen.GetProgramName(i)), "- " + std::to_string(i + 1) + " -");
    EXPECT_FALSE(sixteen.ProgramAt(i)->initialised);
  }
  EXPECT_EQ(sixteen.CurrentProgram(), 0);
  // Any index outside 0..15, including the int32 extremes, gives an empty name rather than
  // failing.
  for (std::int32_t outside : {-1, 16, INT32_MAX, INT32_MIN}) EXPECT_STREQ(sixteen.GetProgramName(outside), "");
}

TEST_F(ProgramsTest, AddProgramTakesOneValuePerParameter) {
  // Parameter 3 is never set up. Its value reads as 0, and a stored 1.0 loads as 1.0.
  CoreEffect mixed(4, "1-1", 2);
  mixed.ParamAt(0)->SetupDouble("Low", 0.5, 0.0, 1.0, 0.001, "");
  mixed.ParamAt(1)->SetupDouble("High", 0.5, 0.0, 1.0, 0.001, "");
  mixed.ParamAt(2)->SetupEnum("Effect", 1, 2);
  // parameter 3 stays unset

  // A list of the wrong length fills nothing and uses up no slot.
  EXPECT_FALSE(mixed.AddProgram("Short", {0.25, 0.75, 0.0}));
  EXPECT_FALSE(mixed.AddProgram("Long", {0.25, 0.75, 0.0, 0.5, 0.5}));
  EXPECT_FALSE(mixed.AddProgram("Empty", {}));
  EXPECT_FALSE(mixed.ProgramAt(0)->initialised);

  EXPECT_TRUE(mixed.AddProgram("Crunch", {0.25, 0.75, 0.0, 0.5}));
  // Out-of-range values are stored as given. Clamping happens only when the slot is loaded.
  EXPECT_TRUE(mixed.AddProgram("Wild", {7.5, -1.0, 1.0, 1.0}));     // stored unchanged, not clamped
  // This effect has only two slots, so a third AddProgram fails.
  EXPECT_FALSE(mixed.AddProgram("Ignored", {0.5, 0.5, 1.0, 0.5}));  // no slot left

  EXPECT_STREQ(mixed.GetProgramName(0), "Crunch");
  EXPECT_EQ(ChunkBytes(mixed.ProgramAt(0)->values), Join({kQuarter, kThreeQuarters, kZero, kHalf}));
  EXPECT_STREQ(mixed.GetProgramName(1), "Wild");
  EXPECT_EQ(ChunkBytes(mixed.ProgramAt(1)->values), Join({kSevenHalf, kMinusOne, kOne, kOne}));
  EXPECT_TRUE(mixed.ProgramAt(0)->initialised);
  EXPECT_TRUE(mixed.ProgramAt(1)->initialised);
  // AddProgram only fills a slot. The parameters keep their own values.
  EXPECT_EQ(mixed.Values(), (std::vector<double>{0.5, 0.5, 1.0, 0.0}));  // parameters untouched

  // Loading clamps what was stored as given.
  EXPECT_TRUE(mixed.SelectProgram(1));
  // 7.5 is clamped to 1.0 and −1.0 to 0.0, while the switch and the unset parameter take their
  // stored 1.0.
  EXPECT_EQ(mixed.Values(), (std::vector<double>{1.0, 0.0, 1.0, 1.0}));
}

TEST_F(ProgramsTest, AddDefaultProgramsFillsTheRemainingSlotsWithCurrentValues) {
  effect_.AddProgram("Init", {0.5, 0.5, 0.5, 0.5, 0.5, 1.0});
  effect_.ParamAt(0)->SetFromNormalized(0.25);
  effect_.ParamAt(5)->SetFromNormalized(0.0);
  // Slot 0 is already taken, so only slots 1 to 3 are filled. Each receives a snapshot of the
  // current values (0.25 for the first knob, 0 for the switch), not what slot 0 holds.
  effect_.AddDefaultPrograms("Init", 10);  // three slots left: the other repetitions do nothing

  const Bytes current = Join({kQuarter, kHalf, kHalf, kHalf, kHalf, kZero});
  EXPECT_EQ(SlotBytes(0), Join({kHalf, kHalf, kHalf, kHalf, kHalf, kOne}));
  for (int i = 1; i < 4; ++i) {
    EXPECT_STREQ(effect_.GetProgramName(i), "Init");
    EXPECT_TRUE(effect_.ProgramAt(i)->initialised);
    EXPECT_EQ(SlotBytes(i), current) << i;
  }

  CoreEffect unnamed(1, "1-1", 1);
  // A null name falls back to "Default".
  unnamed.AddDefaultPrograms(nullptr, 1);
  EXPECT_STREQ(unnamed.GetProgramName(0), "Default");
}

TEST_F(ProgramsTest, EnsureOneProgramOnlyWhenThereAreNoSlots) {
  CoreEffect none(6, "1-1 2-2", 0);
  none.DefinePedalParams();
  // With no slots at all, EnsureOneProgram creates one named "Default" that holds the current
  // values. A second call adds nothing.
  none.EnsureOneProgram();
  ASSERT_EQ(none.NumPrograms(), 1);
  EXPECT_STREQ(none.GetProgramName(0), "Default");
  EXPECT_TRUE(none.ProgramAt(0)->initialised);
  EXPECT_EQ(ChunkBytes(none.ProgramAt(0)->values), Join({kHalf, kHalf, kHalf, kHalf, kHalf, kOne}));
  none.EnsureOneProgram();
  EXPECT_EQ(none.NumPrograms(), 1);

  CoreEffect one(6, "1-1 2-2", 1);
  // A slot already exists, so nothing is added or filled, even though that slot is uninitialised.
  one.EnsureOneProgram();
  EXPECT_EQ(one.NumPrograms(), 1);
  EXPECT_STREQ(one.GetProgramName(0), "- 1 -");
  EXPECT_FALSE(one.ProgramAt(0)->initialised);
}

TEST_F(ProgramsTest, SelectingAFilledSlotLoadsItsValues) {
  effect_.AddProgram("Init", {0.5, 0.5, 0.5, 0.5, 0.5, 1.0});
  effect_.AddProgram("Crunch", {0.25, 0.75, 0.0, 1.0, 0.5, 0.0});
  // The editor is created with new and never deleted here, because the core owns it once attached.
  // Attaching already shows values, so the record is cleared before the selection.
  auto* editor = new FakeEditor(10, 20);
  effect_.AttachEditor(editor);
  editor->shown.clear();

  // Loading calls the change handler for each parameter in index order. It also shows the editor
  // each real value, not a normalised one.
  EXPECT_TRUE(effect_.SelectProgram(1));
  EXPECT_EQ(effect_.CurrentProgram(), 1);
  EXPECT_EQ(effect_.Values(), (std::vector<double>{0.25, 0.75, 0.0, 1.0, 0.5, 0.0}));
  EXPECT_EQ(effect_.changes, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  // the editor is shown real values, parameter by parameter
  ASSERT_EQ(editor->shown.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(editor->shown[i].param, i);
    EXPECT_EQ(editor->shown[i].value, effect_.Values()[i]);
    EXPECT_FALSE(editor->shown[i].isNormalized);
  }
}

TEST_F(ProgramsTest, SelectingOutOfRangeChangesNothing) {
  // All four slots are filled first. A failed selection then leaves the current slot, the
  // parameters and the change list alone.
  effect_.AddDefaultPrograms("Init", 4);
  effect_.ParamAt(0)->SetFromNormalized(0.25);
  for (std::int32_t outside : {-1, 4, INT32_MAX}) {
    EXPECT_FALSE(effect_.SelectProgram(outside));
    EXPECT_EQ(effect_.CurrentProgram(), 0);
    EXPECT_TRUE(effect_.changes.empty());
    EXPECT_EQ(effect_.ParamAt(0)->Value(), 0.25);
  }
}

// Selecting an uninitialised slot stores the current values there rather than loading anything. In
// these cases the preset's number is one more than the count of filled slot names that contain
// "user preset" anywhere. For example, "user preset 7" and "xuser presetx" give 3, not 8.
TEST_F(ProgramsTest, FirstSelectionOfAnEmptySlotMakesAUserPreset) {
  const struct {
    std::vector<const char*> filledNames;  // slots filled before, in order
    const char* expected;
  } cases[] = {
      {{}, "user preset 1"},
      {{"Init"}, "user preset 1"},
      {{"user preset 1", "my user preset"}, "user preset 3"},
      {{"user preset 7", "Init", "xuser presetx"}, "user preset 3"},
  };
  for (const auto& c : cases) {
    CoreEffect fx(6, "1-1 2-2", 4);
    fx.DefinePedalParams();
    // The filled slots hold 0.1 everywhere, so the expected bytes can only come from the current
    // parameters.
    for (const char* name : c.filledNames) fx.AddProgram(name, {0.1, 0.1, 0.1, 0.1, 0.1, 0.0});
    fx.ParamAt(2)->SetFromNormalized(0.75);
    const std::int32_t target = std::int32_t(c.filledNames.size());
    ASSERT_TRUE(fx.SelectProgram(target));
    EXPECT_STREQ(fx.GetProgramName(target), c.expected);
    EXPECT_TRUE(fx.ProgramAt(target)->initialised);
    EXPECT_EQ(fx.CurrentProgram(), target);
    EXPECT_EQ(ChunkBytes(fx.ProgramAt(target)->values), Join({kHalf, kHalf, kThreeQuarters, kHalf, kHalf, kOne}));
    EXPECT_EQ(fx.ParamAt(2)->Value(), 0.75);  // the current values are kept
  }
}

// The current slot stays 0 throughout, so each store overwrites slot 0 in place. A null or empty
// name keeps the old name, and only "Crunch" renames it.
TEST_F(ProgramsTest, StoreCurrentProgramReplacesValuesAndRenamesOnlyWithAName) {
  effect_.AddDefaultPrograms("Init", 4);
  const struct {
    const char* name;
    const char* expectedName;
  } cases[] = {{"", "Init"}, {nullptr, "Init"}, {"Crunch", "Crunch"}, {"", "Crunch"}};
  double knob = 0.0;
  for (const auto& c : cases) {
    knob += 0.25;
    effect_.ParamAt(0)->SetFromNormalized(knob);
    effect_.StoreCurrentProgram(c.name);
    EXPECT_STREQ(effect_.GetProgramName(0), c.expectedName);
    StateChunk expected;
    for (double v : effect_.Values()) expected.AppendDouble(v);
    EXPECT_EQ(SlotBytes(0), ChunkBytes(expected));  // 48 bytes: replaced, not appended
  }
  EXPECT_STREQ(effect_.GetProgramName(1), "Init");
}

TEST_F(ProgramsTest, AttachEditorShowsNormalisedValuesAndTheCoreOwnsIt) {
  bool destroyed = false;
  {
    CoreEffect fx(2, "1-1", 1);
    fx.ParamAt(0)->SetupDouble("Gain", 12.0, -24.0, 24.0, 0.1, "dB");
    fx.ParamAt(1)->SetupEnum("Effect", 1, 2);
    // The flag is set when the editor is destroyed. The block's end destroys the core and, with
    // it, the editor.
    auto* editor = new FakeEditor(225, 333, &destroyed);
    fx.AttachEditor(editor);
    fx.AttachEditor(nullptr);  // nothing happens
    EXPECT_EQ(fx.Editor(), editor);
    EXPECT_EQ(editor->prepareCalls, 1);
    ASSERT_EQ(editor->shown.size(), 2u);
    // The editor gets normalised values on attach: 12 dB on −24..24 is 0.75. Prepare runs exactly
    // once, and attaching null afterwards changes nothing.
    EXPECT_EQ(editor->shown[0].value, 0.75);
    EXPECT_TRUE(editor->shown[0].isNormalized);
    EXPECT_EQ(editor->shown[1].value, 1.0);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST_F(ProgramsTest, SetParameterFromGuiTellsTheHostTheControlsValue) {
  // 0.7 snaps the switch to 1, but the host is told 0.7, the value the control sent.
  effect_.SetParameterFromGUI(5, 0.7);
  EXPECT_EQ(effect_.ParamAt(5)->Value(), 1.0);
  ASSERT_EQ(effect_.notified.size(), 1u);
  EXPECT_EQ(effect_.notified[0].first, 5);
  EXPECT_EQ(effect_.notified[0].second, 0.7);
  EXPECT_EQ(effect_.changes, std::vector<std::int32_t>{5});

  effect_.notified.clear();
  effect_.changes.clear();
  // A NaN from the GUI is dropped entirely: no value is set, the host is not notified and no
  // change handler runs.
  effect_.SetParameterFromGUI(0, std::nan(""));
  EXPECT_EQ(effect_.ParamAt(0)->Value(), 0.5);
  EXPECT_TRUE(effect_.notified.empty());
  EXPECT_TRUE(effect_.changes.empty());

  // Values outside 0..1 are clamped before they are set and before the host hears of them. So the
  // host sees 1.0 and 0.0, not 1.5 and −0.5.
  effect_.SetParameterFromGUI(0, 1.5);
  EXPECT_EQ(effect_.ParamAt(0)->Value(), 1.0);
  effect_.SetParameterFromGUI(1, -0.5);
  EXPECT_EQ(effect_.ParamAt(1)->Value(), 0.0);
  ASSERT_EQ(effect_.notified.size(), 2u);
  EXPECT_EQ(effect_.notified[0].second, 1.0);
  EXPECT_EQ(effect_.notified[1].second, 0.0);
}

}  // namespace
