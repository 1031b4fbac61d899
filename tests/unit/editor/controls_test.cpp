// The controls: values from the plug-in and the user, the default a double
// click returns to, wheel and drag steps, switches, contacts, the overlay
// panel, the toggle area and frame selection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor_fixtures.h"
#include "knob_controls.h"
#include "switch_controls.h"
#include "toggle_area_control.h"

namespace editor_test {
namespace {

// Designated initializers set one key and leave every other key false.
constexpr IMouseKeys kLeft{.L = true};
constexpr IMouseKeys kRight{.R = true};
constexpr IMouseKeys kShift{.S = true};
constexpr IMouseKeys kControl{.C = true};

// A strip of artwork that is never drawn: only its size and frames count here.
IBitmapRef Strip(std::int32_t width, std::int32_t frameHeight, std::int32_t frames) {
  // The height is frames times the frame height. For example, Strip(50, 50, 65) is 50 x 3250 with
  // no bitmap behind it.
  return {nullptr, width, frameHeight * frames, frames};
}

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() { plug.AttachEditor(surface = new TestSurface(&plug, 225, 333)); }

  IKnobMultiControl* AddKnob(std::int32_t param = 0) {
    // The control's rectangle comes from the origin and one frame of the strip, 6..56 by 106..156.
    // The tests' clicks at (10, 110) therefore land on it.
    auto* knob = new IKnobMultiControl(&plug, 6, 106, param, Strip(50, 50, 65));
    surface->AddControl(knob);
    return knob;
  }

  RecordingPlug plug;
  TestSurface* surface;  // owned by the core
};

// A value from the plug-in marks the control for painting only when it differs. It is never sent
// back to the plug-in.
TEST_F(ControlsTest, TheFirstValueFromThePlugInBecomesTheDefault) {
  IKnobMultiControl* knob = AddKnob();
  knob->TakeValueFromPlug(0.5);
  EXPECT_DOUBLE_EQ(knob->DefaultValue(), 0.5);
  // Painting is marked done here so the unchanged 0.5 below can show that it asks for no new
  // paint.
  knob->MarkPainted();
  knob->MarkPainted();
  knob->TakeValueFromPlug(0.5);  // unchanged: nothing to paint
  EXPECT_FALSE(knob->NeedsPaint());
  knob->TakeValueFromPlug(0.7);
  EXPECT_DOUBLE_EQ(knob->Value(), 0.7);
  EXPECT_DOUBLE_EQ(knob->DefaultValue(), 0.5);
  EXPECT_TRUE(knob->NeedsPaint());
  EXPECT_TRUE(plug.sent.empty());
}

TEST_F(ControlsTest, ValuesFromTheUserGoToThePlugInOnlyWhenTheyDiffer) {
  IKnobMultiControl* knob = AddKnob(2);
  // A new knob starts at 0, so 0.0 from the user is no change and nothing is sent.
  knob->TakeValueFromUser(0.0);  // already 0
  EXPECT_TRUE(plug.sent.empty());
  knob->TakeValueFromUser(0.25);
  // 1.5 is clamped before the comparison and the send, so the plug-in only ever sees 1.0.
  knob->TakeValueFromUser(1.5);  // clamped on the way
  EXPECT_EQ(plug.sent, (std::vector<std::pair<std::int32_t, double>>{{2, 0.25}, {2, 1.0}}));
  EXPECT_DOUBLE_EQ(plug.ParamAt(2)->Value(), 1.0);
}

TEST_F(ControlsTest, DoubleClickReturnsToTheDefaultAndSendsIt) {
  IKnobMultiControl* knob = AddKnob();
  // With no value from the plug-in yet, there is no default, and a double click neither moves nor
  // sends.
  knob->HandleDoubleClick(10, 110, kLeft);  // no default yet: nothing
  EXPECT_TRUE(plug.sent.empty());
  knob->TakeValueFromPlug(0.5);
  // Ten notches of 0.01 take 0.5 to 0.6, and that value is sent.
  knob->HandleWheel(10, 110, {}, 10);
  knob->HandleDoubleClick(10, 110, kLeft);
  // Unlike TakeValueFromUser, a double click sends the default even when the value is already
  // there.
  knob->HandleDoubleClick(10, 110, kLeft);  // sent again although already there
  EXPECT_EQ(plug.sent, (std::vector<std::pair<std::int32_t, double>>{{0, 0.6}, {0, 0.5}, {0, 0.5}}));
}

// The cases give the step sizes. A notch is 0.01, or 0.001 with shift or control. A drag moves
// 0.005 per pixel, with up increasing, and a modifier makes it 0.05 per pixel. 200 pixels span the
// whole range.
TEST_F(ControlsTest, WheelAndDragSteps) {
  struct Case {
    const char* name;
    double start;
    std::function<void(IControl&)> move;
    double expected;
  };
  const Case cases[] = {
      {"four notches past the top", 0.98, [](IControl& k) { k.HandleWheel(0, 0, {}, 4); }, 1.0},
      {"a notch down", 0.5, [](IControl& k) { k.HandleWheel(0, 0, {}, -1); }, 0.49},
      {"a fine notch with shift", 0.5, [](IControl& k) { k.HandleWheel(0, 0, kShift, 1); }, 0.501},
      {"a fine notch with control", 0.5, [](IControl& k) { k.HandleWheel(0, 0, kControl, -1); }, 0.499},
      {"10 px down", 0.5, [](IControl& k) { k.HandleMouseDrag(0, 0, 0, 10, kLeft); }, 0.45},
      {"20 px up", 0.5, [](IControl& k) { k.HandleMouseDrag(0, 0, 0, -20, kLeft); }, 0.6},
      {"sideways does nothing", 0.5, [](IControl& k) { k.HandleMouseDrag(0, 0, 30, 0, kLeft); }, 0.5},
      {"modifier moves ten times faster", 0.5, [](IControl& k) { k.HandleMouseDrag(0, 0, 0, -2, kShift); }, 0.6},
      {"200 px sweep the range", 0.0, [](IControl& k) { k.HandleMouseDrag(0, 0, 0, -200, kLeft); }, 1.0},
      {"past the bottom", 0.1, [](IControl& k) { k.HandleMouseDrag(0, 0, 0, 100, kLeft); }, 0.0},
  };
  // Each case gets a fresh knob, so no value carries over between cases. SCOPED_TRACE names the
  // failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IKnobMultiControl* knob = AddKnob();
    knob->TakeValueFromPlug(c.start);
    c.move(*knob);
    EXPECT_NEAR(knob->Value(), c.expected, 1e-12);
  }
}

TEST_F(ControlsTest, ClampingNeverRemembersExcessTravel) {
  IKnobMultiControl* knob = AddKnob();
  knob->TakeValueFromPlug(0.9);
  // 0.9 + 100 x 0.005 gives 1.4, which is clamped to 1.0 and stored as 1.0.
  knob->HandleMouseDrag(0, 0, 0, -100, kLeft);  // would be 1.4
  // Ten pixels down from the stored 1.0 give 0.95. The excess 0.4 was not kept, or the result
  // would be 1.35 clamped to 1.0.
  knob->HandleMouseDrag(0, 0, 0, 10, kLeft);
  EXPECT_NEAR(knob->Value(), 0.95, 1e-12);
}

TEST_F(ControlsTest, HorizontalKnobFollowsTheXAxis) {
  struct PlainKnob : IKnobControl {
    using IKnobControl::IKnobControl;
    bool DrawSelf(IGraphicsBase&) override { return true; }
  };
  // The rectangle is given directly instead of coming from artwork. The subclass only supplies a
  // drawing method that does nothing.
  auto* knob = new PlainKnob(&plug, {0, 0, 100, 10}, 0, {}, IKnobControl::kHorizontal);
  surface->AddControl(knob);
  // Only the 40-pixel x movement counts and gives 0.1. The y movement of -40, which would move a
  // vertical knob, is ignored.
  knob->HandleMouseDrag(0, 0, 40, -40, kLeft);
  EXPECT_DOUBLE_EQ(knob->Value(), 0.1);
}

TEST_F(ControlsTest, ANaNValueLandsOnTheLowerBound) {
  IKnobMultiControl* knob = AddKnob();
  knob->TakeValueFromUser(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(knob->Value(), 0.0);
}

// A switch starts at 0 and steps by 1 / (frames - 1), wrapping to 0 after 1. A single-frame strip
// just alternates between 1 and 0.
TEST_F(ControlsTest, SwitchesStepThroughTheirFramesAndWrap) {
  struct Case {
    std::int32_t frames;
    std::vector<double> values;  // after each press
  };
  const Case cases[] = {
      {2, {1.0, 0.0, 1.0}},
      {3, {0.5, 1.0, 0.0, 0.5}},
      {1, {1.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // The switch is bound to parameter 1, but the test reads the control's own value after each
    // press.
    auto* control = new ISwitchControl(&plug, 0, 0, 1, Strip(10, 10, c.frames), BlendKindNone);
    surface->AddControl(control);
    for (double expected : c.values) {
      control->HandleMouseDown(1, 1, kLeft);
      EXPECT_DOUBLE_EQ(control->Value(), expected);
    }
  }
}

TEST_F(ControlsTest, AContactIsPressedOnlyWhileHeld) {
  auto* contact = new IContactControl(&plug, 0, 0, -1, Strip(40, 40, 2), BlendKindNone);
  surface->AddControl(contact);
  contact->HandleMouseDown(1, 1, kLeft);
  // Frames count from 1: the pressed contact shows frame 2, and the released one shows frame 1.
  EXPECT_EQ(FrameForValue(contact->Value(), 2), 2);
  contact->HandleMouseUp(1, 1, kLeft);
  EXPECT_EQ(FrameForValue(contact->Value(), 2), 1);
  // The plain contact does not treat a double click as a press, while the NoDblClick variant does.
  EXPECT_FALSE(contact->DoubleClickActsAsPress());
  EXPECT_TRUE(IContactControlNoDblClick(&plug, 0, 0, -1, Strip(40, 40, 2), BlendKindNone).DoubleClickActsAsPress());
}

TEST_F(ControlsTest, OverlayPanelTakesClicksInItsAreaUntilShown) {
  auto* overlay = new IBitmapOverlayControl(&plug, 6, 148, -1, Strip(210, 174, 1), {17, 40, 97, 70});
  surface->AddControl(overlay);
  // The rectangle is the origin plus the strip's size: 6 + 210 = 216 and 148 + 174 = 322.
  EXPECT_EQ(overlay->Rectangle(), (IRectangle{6, 148, 216, 322}));
  EXPECT_FALSE(overlay->HitTest(100, 200));
  EXPECT_TRUE(overlay->HitTest(20, 50));

  overlay->HandleMouseDown(20, 50, kLeft);
  EXPECT_EQ(overlay->Value(), 1.0);
  // The hit area switches only when the surface ticks, not at the moment the value changes.
  EXPECT_FALSE(overlay->HitTest(100, 200));  // follows on the next paint
  surface->Tick();
  EXPECT_TRUE(overlay->HitTest(100, 200));
  EXPECT_FALSE(overlay->HitTest(20, 50));

  // Once shown, a click anywhere in the panel hides it again.
  overlay->HandleMouseDown(100, 200, kLeft);
  EXPECT_EQ(overlay->Value(), 0.0);
}

TEST_F(ControlsTest, ToggleAreaFlipsOnAnyButtonAndAsksForNoValueEntry) {
  auto* toggle = new IToggleAreaControl(&plug, {93, 228, 123, 258}, 5);
  surface->AddControl(toggle);
  toggle->HandleMouseDown(100, 230, kLeft);
  toggle->HandleMouseDown(100, 230, kRight);
  EXPECT_EQ(plug.sent, (std::vector<std::pair<std::int32_t, double>>{{5, 1.0}, {5, 0.0}}));
  // A toggle area records no value entry, even when one is requested directly.
  toggle->RequestValueEntry();
  EXPECT_TRUE(surface->valueEntries.empty());
}

TEST_F(ControlsTest, RightPressAsksForValueEntryOnlyOnBoundControls) {
  IKnobMultiControl* knob = AddKnob(3);
  auto* unbound = new IKnobMultiControl(&plug, 100, 100, -1, Strip(50, 50, 65));
  surface->AddControl(unbound);
  knob->HandleMouseDown(10, 110, kLeft);
  // A control bound to parameter -1 records no value entry, even on a right press.
  unbound->HandleMouseDown(110, 110, kRight);
  knob->HandleMouseDown(10, 110, kRight);
  ASSERT_EQ(surface->valueEntries.size(), 1u);
  EXPECT_EQ(surface->valueEntries[0].first, knob);
  EXPECT_EQ(surface->valueEntries[0].second, plug.ParamAt(3));
}

// Greying changes the blend weight to 0.25 and back to 1.
TEST_F(ControlsTest, GreyedControlsAreUnreachableAndFaint) {
  IKnobMultiControl* knob = AddKnob();
  knob->SetGreyed(true);
  EXPECT_FLOAT_EQ(knob->Blend().weight, 0.25f);
  EXPECT_NE(surface->FindControlAt(10, 110), 0);
  knob->SetGreyed(false);
  EXPECT_FLOAT_EQ(knob->Blend().weight, 1.0f);
}

TEST_F(ControlsTest, HiddenControlsStillFollowThePlugIn) {
  IKnobMultiControl* knob = AddKnob();
  knob->SetHidden(true);
  knob->TakeValueFromPlug(0.3);
  EXPECT_DOUBLE_EQ(knob->Value(), 0.3);
}

// A control with an empty target rectangle reports no hit even at its own origin.
TEST_F(ControlsTest, AnEmptyTargetIsNeverHit) {
  ProbeControl control(&plug, {});
  EXPECT_FALSE(control.HitTest(0, 0));
}

TEST(FrameSelectionTest, ValueToFrame) {
  struct Case {
    double value;
    std::int32_t frames;
    std::int32_t frame;
  };
  const Case cases[] = {
      {0.0, 65, 1}, {0.0078, 65, 1}, {0.0079, 65, 2}, {0.5, 65, 33}, {1.0, 65, 65}, {0.49, 2, 1},
      {0.5, 2, 2},  {1.0, 2, 2},     {0.7, 1, 1},     {0.7, 0, 1},   {0.74, 3, 2},  {0.75, 3, 3},
  };
  // Every case fits rounding value x (frames - 1) half up and adding 1. For example, 0.0079 x 64 =
  // 0.506 rounds to 1 (frame 2), and 0.75 x 2 = 1.5 rounds to 2 (frame 3). With 0 or 1 frames, the
  // result is frame 1.
  for (const Case& c : cases) EXPECT_EQ(FrameForValue(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
}

}  // namespace
}  // namespace editor_test
