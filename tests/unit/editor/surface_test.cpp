// The surface: hit testing, routing with capture, value flow between the core
// and the controls, dirty collection and painting.
#include <gtest/gtest.h>

#include <memory>

#include "editor_fixtures.h"

namespace editor_test {
namespace {

constexpr IMouseKeys kLeft{.L = true};

// Three probes stacked as the pedal stacks its controls: a backdrop over the
// whole editor, a wide panel, and a small knob bound to parameter 0.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() {
    surface.AddControl(backdrop = new ProbeControl(&plug, {0, 0, 100, 100}));
    surface.AddControl(panel = new ProbeControl(&plug, {10, 10, 90, 90}));
    surface.AddControl(knob = new ProbeControl(&plug, {20, 20, 40, 40}, 0));
  }

  RecordingPlug plug;
  TestSurface surface{&plug, 100, 100};
  ProbeControl* backdrop;
  ProbeControl* panel;
  ProbeControl* knob;
};

TEST_F(SurfaceTest, HitTestingTakesTheTopmostReachableControl) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    bool hidePanel, greyKnob;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"knob on top", 25, 25, false, false, 2},
      {"panel outside the knob", 50, 50, false, false, 1},
      {"backdrop at the corner", 2, 2, false, false, 0},
      {"right and bottom edges are outside", 40, 40, false, false, 1},
      {"outside everything", 100, 50, false, false, -1},
      {"greyed knob lets the panel through", 25, 25, false, true, 1},
      {"hidden panel lets the backdrop through", 50, 50, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetHidden(c.hidePanel);
    knob->SetGreyed(c.greyKnob);
    EXPECT_EQ(surface.FindControlAt(c.x, c.y), c.expected);
  }
}

TEST_F(SurfaceTest, APressCapturesTheControlUntilRelease) {
  surface.RouteMouseDown(25, 25, kLeft);
  EXPECT_EQ(surface.CaptureIndex(), 2);
  // Everything goes to the captured knob, wherever the mouse is.
  EXPECT_EQ(surface.FindControlAt(95, 95), 2);
  surface.RouteMouseDrag(25, 15, kLeft);
  surface.RouteMouseDrag(25, 15, kLeft);  // same place: dropped
  surface.RouteMouseDrag(60, 70, kLeft);
  surface.RouteWheel(80, 80, kLeft, -2);
  surface.RouteKey(5, 5, 15);
  surface.RouteMouseUp(95, 95, kLeft);
  EXPECT_EQ(surface.CaptureIndex(), -1);

  const std::vector<std::string> expected = {"down 25,25",     "drag 25,15 by 0,-10", "drag 60,70 by 35,55",
                                             "wheel 80,80 -2", "key 5,5 15",          "up 95,95"};
  EXPECT_EQ(knob->events, expected);
  EXPECT_TRUE(panel->events.empty());
  // A press and release that changed nothing tells the host nothing.
  EXPECT_TRUE(plug.log.empty());
}

TEST_F(SurfaceTest, WithoutCaptureNothingIsDraggedAndUnboundControlsSendNoGestures) {
  surface.RouteMouseDrag(25, 25, kLeft);
  EXPECT_TRUE(knob->events.empty());
  surface.RouteMouseDown(50, 50, kLeft);
  surface.RouteMouseUp(50, 50, kLeft);
  EXPECT_EQ(panel->events, (std::vector<std::string>{"down 50,50", "up 50,50"}));
  EXPECT_TRUE(plug.log.empty());
}

TEST_F(SurfaceTest, APressOutsideEveryControlStillDropsTheCapture) {
  surface.RouteMouseDown(25, 25, kLeft);
  surface.RouteMouseDown(150, 150, kLeft);
  EXPECT_EQ(surface.CaptureIndex(), -1);
  surface.RouteMouseUp(150, 150, kLeft);
  EXPECT_EQ(knob->events, (std::vector<std::string>{"down 25,25"}));
}

TEST_F(SurfaceTest, DoubleClickIsADoubleClickOrASecondPress) {
  // Plain control: told of the double click, no capture.
  EXPECT_FALSE(surface.RouteDoubleClick(25, 25, kLeft));
  EXPECT_EQ(knob->events, (std::vector<std::string>{"double 25,25"}));
  EXPECT_EQ(surface.CaptureIndex(), -1);

  // Acting as a press: captured until the release; nothing changed, so the host hears nothing.
  knob->events.clear();
  knob->SetDoubleClickActsAsPress(true);
  EXPECT_TRUE(surface.RouteDoubleClick(25, 25, kLeft));
  EXPECT_EQ(surface.CaptureIndex(), 2);
  surface.RouteMouseUp(25, 25, kLeft);
  EXPECT_EQ(knob->events, (std::vector<std::string>{"down 25,25", "up 25,25"}));
  EXPECT_TRUE(plug.log.empty());
}

TEST_F(SurfaceTest, ABackdropAttachedLateGoesUnderEverything) {
  RecordingPlug plug2;
  TestSurface late{&plug2, 100, 100, [](std::int32_t) { return FlatBitmap(100, 100, 0xFF000000); }};
  auto* first = new ProbeControl(&plug2, {0, 0, 5, 5});
  EXPECT_EQ(late.AddControl(first), 0);
  late.AttachBackdrop(9001, "late.png");
  EXPECT_EQ(late.NumControls(), 2);
  EXPECT_EQ(late.ControlAt(1), first);
  EXPECT_EQ(late.ControlAt(0)->Rectangle(), (IRectangle{0, 0, 100, 100}));
  EXPECT_EQ(late.ControlAt(0)->Blend().kind, BlendKindReplace);
}

TEST_F(SurfaceTest, ParameterValuesReachEveryBoundControl) {
  auto* second = new ProbeControl(&plug, {60, 60, 70, 70}, 0);
  surface.AddControl(second);
  plug.ParamAt(0)->SetupDouble("Gain", 0.0, -10.0, 10.0, 0.01, "dB");

  surface.ShowParamValue(0, 5.0, false);  // plain value, normalised by the parameter
  EXPECT_DOUBLE_EQ(knob->Value(), 0.75);
  EXPECT_DOUBLE_EQ(second->Value(), 0.75);
  surface.ShowParamValue(0, plug.ParamAt(0)->ToNormalized(-5.0), true);
  EXPECT_DOUBLE_EQ(knob->Value(), 0.25);
  EXPECT_DOUBLE_EQ(second->Value(), 0.25);

  surface.ShowParamValue(4, 0.9, true);  // no control carries it
  surface.ShowControlValue(1, 0.6);
  surface.ShowControlValue(-1, 0.9);
  surface.ShowControlValue(99, 0.9);
  EXPECT_DOUBLE_EQ(panel->Value(), 0.6);
  EXPECT_DOUBLE_EQ(backdrop->Value(), 0.0);
  EXPECT_TRUE(plug.sent.empty());  // values from the plug-in never go back to it
}

TEST_F(SurfaceTest, DirtyAreaIsTheUnionOfWhatNeedsPaint) {
  surface.Tick();  // everything starts needing paint
  EXPECT_EQ(surface.presented, (std::vector<IRectangle>{{0, 0, 100, 100}}));

  IRectangle area;
  EXPECT_FALSE(surface.CollectDirtyArea(area));
  EXPECT_TRUE(area.IsEmpty());

  struct Case {
    const char* name;
    std::function<void()> change;
    IRectangle first, second;  // areas of the next two ticks
  };
  const Case cases[] = {
      // Set through a value setter: painted on two ticks in a row.
      {"value from the plug-in", [&] { knob->TakeValueFromPlug(0.3); }, {20, 20, 40, 40}, {20, 20, 40, 40}},
      {"marked changed", [&] { knob->MarkChanged(false); }, {20, 20, 40, 40}, {}},
      {"two controls",
       [&] {
         knob->MarkChanged(false);
         panel->MarkChanged(false);
       },
       {10, 10, 90, 90},
       {}},
      // Hidden, it is not drawn, but what it covered is repainted.
      {"hidden", [&] { knob->SetHidden(true); }, {20, 20, 40, 40}, {20, 20, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(surface.Tick(), c.first);
    EXPECT_EQ(surface.Tick(), c.second);
  }
}

TEST_F(SurfaceTest, PaintingDrawsVisibleControlsMeetingTheArea) {
  knob->SetHidden(true);
  const int before[] = {backdrop->draws, panel->draws, knob->draws};
  surface.PaintArea({50, 50, 60, 60});
  EXPECT_EQ(backdrop->draws, before[0] + 1);
  EXPECT_EQ(panel->draws, before[1] + 1);
  EXPECT_EQ(knob->draws, before[2]);  // hidden, and outside the area anyway
  surface.PaintArea({0, 0, 5, 5});
  EXPECT_EQ(panel->draws, before[1] + 1);
  // The knob's right edge touches the area: it counts as meeting it.
  knob->SetHidden(false);
  surface.PaintArea({40, 40, 50, 50});
  EXPECT_EQ(knob->draws, before[2] + 1);
}

TEST(SurfaceEmptyTest, AnEmptySurfacePaintsAndPresentsNothing) {
  RecordingPlug plug;
  TestSurface surface{&plug, 10, 10};
  IRectangle area;
  EXPECT_FALSE(surface.CollectDirtyArea(area));
  EXPECT_TRUE(surface.PaintArea({0, 0, 10, 10}));
  EXPECT_TRUE(surface.presented.empty());
  EXPECT_EQ(surface.FrameRate(), 24);
}

TEST(SurfaceResizeTest, ResizeForgetsTheControlsAndTellsTheCore) {
  RecordingPlug plug;
  TestSurface surface{&plug, 10, 10};
  surface.PrepareDrawing();
  surface.AddControl(new ProbeControl(&plug, {0, 0, 5, 5}));
  surface.ResizeSurface(30, 20);
  EXPECT_EQ(surface.NumControls(), 0);
  EXPECT_EQ(surface.Width(), 30);
  EXPECT_EQ(surface.Backing()->GetWidth(), 30);
  EXPECT_EQ(surface.Backing()->GetHeight(), 20);
  EXPECT_EQ(plug.log, (std::vector<std::string>{"rect 30x20"}));
}

}  // namespace
}  // namespace editor_test
