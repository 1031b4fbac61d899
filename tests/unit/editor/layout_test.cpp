// The pedal's editor as the effect builds it, with the artwork the plug-in
// ships: the control list, the foot switch and its LED over timer ticks, the
// about panel, knob gestures as the host sees them, and the picture painted
// against a composite made straight from the artwork.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "artwork_cache.h"
#include "bitmap_control.h"
#include "graphics_raster.h"
#include "knob_controls.h"
#include "size_choice.h"
#include "switch_controls.h"
#include "toggle_area_control.h"
#include "vst/effect_vst.h"
#include "vst/plugin_factory.h"

namespace {

constexpr IMouseKeys kLeft{.L = true};
constexpr IMouseKeys kRight{.R = true};
constexpr std::int32_t kEffect = 5;
constexpr std::int32_t kLedIndex = 1;
constexpr std::int32_t kToggleIndex = 2;
constexpr std::int32_t kAboutIndex = 9;

// What the plug-in told the host, as "automate 5 0", "begin 0", "end 0".
std::vector<std::string> gHostLog;

VstIntPtr VSTCALLBACK RecordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
  char line[64];
  switch (opcode) {
    case audioMasterAutomate:
      std::snprintf(line, sizeof line, "automate %d %g", int(index), double(opt));
      break;
    case audioMasterBeginEdit:
      std::snprintf(line, sizeof line, "begin %d", int(index));
      break;
    case audioMasterEndEdit:
      std::snprintf(line, sizeof line, "end %d", int(index));
      break;
    default:
      return 0;
  }
  gHostLog.push_back(line);
  return 0;
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() { Load(); }

  // A new instance, opened by the host as hosts do (which lights the LED).
  void Load() {
    plug.reset(CreateEffectInstance(&RecordingHost));
    surface = dynamic_cast<IGraphicsRaster*>(plug->Editor());
    plug->Effect()->dispatcher(plug->Effect(), effOpen, 0, 0, nullptr, 0.0f);
    gHostLog.clear();
  }

  // One tick of the editor window's timer.
  void Tick() {
    IRectangle area;
    if (surface->CollectDirtyArea(area)) surface->PaintArea(area);
  }
  void Press(std::int32_t x, std::int32_t y, const IMouseKeys& keys = kLeft) { surface->RouteMouseDown(x, y, keys); }
  void Release(std::int32_t x, std::int32_t y, const IMouseKeys& keys = kLeft) { surface->RouteMouseUp(x, y, keys); }
  double Effect() const { return plug->ParamAt(kEffect)->Value(); }
  IControl* Control(std::int32_t index) const { return surface->ControlAt(index); }

  std::unique_ptr<IEffectVST> plug;
  IGraphicsRaster* surface = nullptr;
};

TEST_F(LayoutTest, ControlsInPaintingOrder) {
  ASSERT_NE(surface, nullptr);
  struct Row {
    const char* name;
    bool (*isClass)(IControl*);
    IRectangle rectangle;
    std::int32_t param;
    bool hidden;
  };
  const auto bitmap = [](IControl* c) { return dynamic_cast<IBitmapControl*>(c) && !dynamic_cast<ISwitchControl*>(c); };
  const auto toggle = [](IControl* c) { return dynamic_cast<IToggleAreaControl*>(c) != nullptr; };
  const auto contact = [](IControl* c) { return dynamic_cast<IContactControlNoDblClick*>(c) != nullptr; };
  const auto knob = [](IControl* c) { return dynamic_cast<IKnobMultiControl*>(c) != nullptr; };
  const auto overlay = [](IControl* c) { return dynamic_cast<IBitmapOverlayControl*>(c) != nullptr; };
  const auto sizeChoice = [](IControl* c) { return dynamic_cast<SizeChoice*>(c) != nullptr; };
  const Row rows[] = {
      {"backdrop", bitmap, {0, 0, 225, 333}, -1, false},
      {"LED", bitmap, {104, 15, 122, 33}, -1, false},
      {"Effect toggle", toggle, {93, 228, 123, 258}, 5, true},
      {"foot switch", contact, {93, 228, 133, 268}, -1, false},
      {"Level", knob, {6, 106, 56, 156}, 0, false},
      {"Drive", knob, {170, 106, 220, 156}, 1, false},
      {"Low", knob, {44, 84, 94, 134}, 2, false},
      {"Mid", knob, {88, 71, 138, 121}, 3, false},
      {"High", knob, {131, 84, 181, 134}, 4, false},
      {"about", overlay, {6, 148, 216, 322}, -1, false},
      {"size choice, shown with the about panel", sizeChoice, {60, 158, 162, 172}, -1, true},
  };
  ASSERT_EQ(surface->NumControls(), 11);
  for (std::int32_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(rows[i].name);
    IControl* control = Control(i);
    EXPECT_TRUE(rows[i].isClass(control));
    EXPECT_EQ(control->Rectangle(), rows[i].rectangle);
    EXPECT_EQ(control->ParamIndex(), rows[i].param);
    EXPECT_EQ(control->IsHidden(), rows[i].hidden);
  }
  EXPECT_EQ(Control(0)->Blend().kind, BlendKindReplace);
  EXPECT_EQ(Control(4)->Blend().kind, BlendKindNone);
  // The core showed every parameter when it took the editor: knobs at 0.5, Effect on, LED lit.
  EXPECT_DOUBLE_EQ(Control(4)->Value(), 0.5);
  EXPECT_DOUBLE_EQ(Control(kToggleIndex)->Value(), 1.0);
  EXPECT_DOUBLE_EQ(Control(kLedIndex)->Value(), 1.0);
  EXPECT_EQ(surface->FrameRate(), 24);
}

TEST_F(LayoutTest, ASecondInstanceDecodesNoArtwork) {
  const std::int32_t cached = ArtworkCache::Instance().Count();
  std::unique_ptr<IEffectVST> second(CreateEffectInstance(&RecordingHost));
  auto* secondSurface = dynamic_cast<IGraphicsRaster*>(second->Editor());
  EXPECT_EQ(ArtworkCache::Instance().Count(), cached);
  for (std::int32_t i : {0, 1, 3, 9})  // backdrop, LED, foot switch, about panel
    EXPECT_EQ(static_cast<IBitmapControl*>(secondSurface->ControlAt(i))->BitmapRef().bitmap,
              static_cast<IBitmapControl*>(surface->ControlAt(i))->BitmapRef().bitmap);
  EXPECT_EQ(static_cast<IKnobMultiControl*>(secondSurface->ControlAt(4))->BitmapRef().bitmap,
            static_cast<IKnobMultiControl*>(surface->ControlAt(4))->BitmapRef().bitmap);
}

TEST_F(LayoutTest, HostsAreOfferedTheEditorAndItsSize) {
  AEffect* effect = plug->Effect();
  EXPECT_EQ(effect->flags, 0x1019);
  ERect* rect = nullptr;
  EXPECT_EQ(effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}), (std::vector<int>{0, 0, 333, 225}));
  // A pointer that is no window of the host's: no editor, no harm.
  int notAWindow = 0;
  EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, &notAWindow, 0.0f), 0);
}

TEST_F(LayoutTest, FootSwitchTogglesEffectOnceForEachPressATickSees) {
  struct Step {
    char what;  // d down, u up, D double click, r right down, R right up, t tick
    std::int32_t x = 110, y = 245;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> host;
    double effect;
  };
  const Case cases[] = {
      {"press held past a tick", {{'d'}, {'t'}, {'u'}, {'t'}}, {"begin 5", "automate 5 0", "end 5"}, 0.0},
      {"held for many ticks",
       {{'d'}, {'t'}, {'t'}, {'t'}, {'u'}, {'t'}, {'t'}},
       {"begin 5", "automate 5 0", "end 5"},
       0.0},
      {"released before the tick", {{'d'}, {'u'}, {'t'}}, {}, 1.0},
      {"double click is a second press",
       {{'d'}, {'t'}, {'u'}, {'t'}, {'D'}, {'t'}, {'u'}, {'t'}},
       {"begin 5", "automate 5 0", "end 5", "begin 5", "automate 5 1", "end 5"},
       1.0},
      {"right press", {{'r'}, {'t'}, {'R'}, {'t'}}, {}, 1.0},
      {"on the hidden toggle's area",
       {{'d', 95, 230}, {'t'}, {'u', 95, 230}},
       {"begin 5", "automate 5 0", "end 5"},
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    for (const Step& s : c.steps) {
      switch (s.what) {
        case 'd':
          Press(s.x, s.y);
          break;
        case 'u':
          Release(s.x, s.y);
          break;
        case 'D':
          EXPECT_TRUE(surface->RouteDoubleClick(s.x, s.y, kLeft));
          break;
        case 'r':
          Press(s.x, s.y, kRight);
          break;
        case 'R':
          Release(s.x, s.y, kRight);
          break;
        case 't':
          Tick();
          break;
      }
    }
    EXPECT_EQ(gHostLog, c.host);
    EXPECT_EQ(Effect(), c.effect);
    // The LED and the hidden toggle show the parameter, whatever changed it.
    EXPECT_EQ(Control(kLedIndex)->Value(), c.effect);
    EXPECT_EQ(Control(kToggleIndex)->Value(), c.effect);
  }
}

TEST_F(LayoutTest, APressInvertsWhatTheHostLastSet) {
  AEffect* effect = plug->Effect();
  effect->setParameter(effect, kEffect, 0.0f);  // automated while the editor is closed
  EXPECT_EQ(Control(kLedIndex)->Value(), 0.0);
  EXPECT_EQ(Control(kToggleIndex)->Value(), 0.0);
  Press(110, 245);
  Tick();
  Release(110, 245);
  EXPECT_EQ(Effect(), 1.0);
  EXPECT_EQ(gHostLog, (std::vector<std::string>{"begin 5", "automate 5 1", "end 5"}));
}

TEST_F(LayoutTest, TheMouseCannotMakeTheLedOrTheFootSwitchDisagreeWithEffect) {
  Tick();
  plug->Effect()->setParameter(plug->Effect(), kEffect, 0.0f);
  Tick();
  surface->RouteDoubleClick(110, 20, kLeft);  // on the LED, whose first value was 1
  surface->RouteWheel(110, 20, {}, 100);
  surface->RouteWheel(110, 245, {}, 100);  // on the foot switch
  Tick();
  Tick();
  EXPECT_EQ(Effect(), 0.0);
  EXPECT_EQ(Control(kLedIndex)->Value(), 0.0);
  EXPECT_EQ(Control(3)->Value(), 0.0);
  EXPECT_TRUE(gHostLog.empty());
}

TEST_F(LayoutTest, AboutPanelOpensFromItsAreaAndAnyPressInsideClosesIt) {
  IControl* about = Control(kAboutIndex);
  Tick();
  EXPECT_EQ(surface->FindControlAt(30, 150), 4);  // Level knob's lower rows, under the hidden panel
  Press(57, 55);
  Release(57, 55);
  EXPECT_EQ(about->Value(), 1.0);
  Tick();
  struct Case {
    const char* name;
    std::int32_t x, y;
  };
  const Case insideThePanel[] = {{"foot switch", 110, 245}, {"Level's lower rows", 30, 150}, {"Drive's", 200, 150}};
  for (const Case& c : insideThePanel) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(surface->FindControlAt(c.x, c.y), kAboutIndex);
    Press(c.x, c.y);
    Tick();
    Release(c.x, c.y);
    EXPECT_EQ(about->Value(), 0.0);
    Tick();
    Press(57, 55);  // open it again
    Release(57, 55);
    Tick();
  }
  EXPECT_EQ(Effect(), 1.0);
  EXPECT_TRUE(gHostLog.empty());
}

TEST_F(LayoutTest, KnobGesturesReachTheHost) {
  Press(30, 130);
  surface->RouteMouseDrag(30, 110, kLeft);  // 20 px up
  Release(30, 110);
  EXPECT_DOUBLE_EQ(plug->ParamAt(0)->Value(), 0.6);
  EXPECT_EQ(gHostLog, (std::vector<std::string>{"begin 0", "automate 0 0.6", "end 0"}));

  gHostLog.clear();
  surface->RouteWheel(190, 130, {}, 1);
  EXPECT_NEAR(plug->ParamAt(1)->Value(), 0.51, 1e-12);
  surface->RouteDoubleClick(30, 130, kLeft);
  EXPECT_DOUBLE_EQ(plug->ParamAt(0)->Value(), 0.5);
  // A wheel notch and a double click are gestures of their own.
  EXPECT_EQ(gHostLog,
            (std::vector<std::string>{"begin 1", "automate 1 0.51", "end 1", "begin 0", "automate 0 0.5", "end 0"}));
}

// A host automating Level on its own thread while the window's timer ticks:
// the surface takes no lock, yet the last value always reaches the screen.
TEST_F(LayoutTest, AutomationFromAnotherThreadEndsOnTheScreen) {
  AEffect* effect = plug->Effect();
  float last = 0.0f;
  std::thread hostThread([&] {
    for (int i = 1; i <= 3000; ++i) effect->setParameter(effect, 0, last = float(i % 97) / 96.0f);
  });
  for (int i = 0; i < 3000; ++i) Tick();
  hostThread.join();
  Tick();
  Tick();

  std::unique_ptr<IEffectVST> calm(CreateEffectInstance(&RecordingHost));
  auto* calmSurface = dynamic_cast<IGraphicsRaster*>(calm->Editor());
  calm->Effect()->setParameter(calm->Effect(), 0, last);
  IRectangle area;
  calmSurface->CollectDirtyArea(area);
  calmSurface->PaintArea(area);
  for (std::int32_t y = 106; y < 156; ++y)
    for (std::int32_t x = 6; x < 56; ++x)
      ASSERT_EQ(ReadPixel(surface->Backing(), x, y), ReadPixel(calmSurface->Backing(), x, y)) << x << "," << y;
}

// The picture a host would see first, composed here straight from the
// artwork by the layout's rules: backdrop, LED frame from Effect, knob frame
// (int)(64 x value + 0.5) + 1, foot switch frame 1, about panel hidden.
TEST_F(LayoutTest, ThePaintedEditorIsTheCompositeOfTheArtwork) {
  const double knobs[] = {0.0, 0.25, 0.5, 0.77, 1.0};
  AEffect* effect = plug->Effect();
  for (std::int32_t i = 0; i < 5; ++i) effect->setParameter(effect, i, float(knobs[i]));
  effect->setParameter(effect, kEffect, 0.0f);
  Tick();

  std::unique_ptr<Bitmap> art[5];
  for (int i = 0; i < 5; ++i) {
    art[i].reset(LoadPngResource(nullptr, 100 + i, nullptr));
    ASSERT_NE(art[i], nullptr) << 100 + i;
  }
  MemoryBitmap expected(225, 333);
  BlitBitmap(&expected, art[2].get(), 0, 0, nullptr, 1.0f, BlendCopy);
  const auto place = [&](const Bitmap* strip, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::int32_t frame) {
    BlitBitmapArea(&expected, strip, x, y, 0, h * (frame - 1), w, h, 1.0f, BlendCopy | BlendUseSourceAlpha);
  };
  place(art[4].get(), 104, 15, 18, 18, 1);  // LED off
  place(art[0].get(), 93, 228, 40, 40, 1);  // foot switch up
  const std::int32_t knobX[] = {6, 170, 44, 88, 131}, knobY[] = {106, 106, 84, 71, 84};
  for (int i = 0; i < 5; ++i) {
    const double shown = float(knobs[i]);  // the host's value arrives in single precision
    place(art[1].get(), knobX[i], knobY[i], 50, 50, int(64 * shown + 0.5) + 1);
  }

  int differing = 0;
  for (std::int32_t y = 0; y < 333; ++y)
    for (std::int32_t x = 0; x < 225; ++x)
      if (ReadPixel(surface->Backing(), x, y) != ReadPixel(&expected, x, y) && ++differing <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y;
  EXPECT_EQ(differing, 0);
}

}  // namespace
