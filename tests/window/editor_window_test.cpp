// The pedal's editor in a real host window, the same cases on every window
// system: what hosts are told, the window it makes, what the screen shows, and
// the editor driven by mouse and key input as a user drives it.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "engine_locked_audio.h"
#include "window_test_support.h"

namespace {

using EditorWindow = EditorWindowTest;

TEST_F(EditorWindow, HostsAreToldOfA225By333Editor) {
  auto plugin = Started();
  ASSERT_TRUE(plugin->Valid());
  EXPECT_EQ(plugin->Effect()->flags, 0x1019);
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 333);
  EXPECT_EQ(rect->right, 225);
}

TEST_F(EditorWindow, OpensOneChildOfItsClassWithTheEditorsClientSize) {
  auto plugin = Started();
  EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, nullptr), 0) << "no parent window";
  EXPECT_TRUE(window_.Children().empty());
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  const auto children = window_.Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].className, "IEffectWndClass");
  EXPECT_EQ(children[0].title, "IEffect");
  EXPECT_EQ(children[0].clientWidth, 225);
  EXPECT_EQ(children[0].clientHeight, 333);
  // A second open replaces the window in the same place.
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  EXPECT_EQ(window_.Children().size(), 1u);
  window_.CloseEditor(plugin->Effect());
  EXPECT_TRUE(window_.Children().empty());
  window_.CloseEditor(plugin->Effect());  // closing a closed editor is harmless
  EXPECT_TRUE(NoEditorWindowLeft());
}

TEST_F(EditorWindow, ScreenShowsTheBackingBitmapWhichIsTheComposedArtwork) {
  struct Case {
    const char* name;
    PedalValues values;  // Level, Drive, Low, Mid, High, Effect; negative: leave the default
  };
  const Case cases[] = {
      {"defaults", {-1, -1, -1, -1, -1, -1}},
      {"ends and off", {0.0f, 1.0f, 0.25f, 0.75f, 0.5f, 0.0f}},
      {"between frames", {0.333f, 0.0078f, 0.0079f, 0.9921f, 0.01f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto plugin = Started();
    for (int i = 0; i < 6; ++i) {
      if (c.values[i] >= 0.0f) plugin->SetParameter(i, c.values[i]);
    }
    ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
    Ticks(3);
    const ScreenPicture expected = ComposePedal(ArtworkFolder(), ValuesOf(*plugin));
    ASSERT_EQ(expected.width, 225) << "artwork not found in " << ArtworkFolder();
    const ScreenPicture screen = window_.CaptureScreen();
    EXPECT_TRUE(SamePicture(screen, window_.CaptureBacking()));
    EXPECT_TRUE(SamePicture(screen, expected));
    window_.CloseEditor(plugin->Effect());
  }
}

TEST_F(EditorWindow, FootSwitchHeldPastATickTogglesEffectAndTheLed) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(3);
  ASSERT_EQ(plugin->GetParameter(5), 1.0f);
  const ScreenPicture ledOn = window_.CaptureScreen(kLedLeft, kLedTop, kLedSize, kLedSize);
  const std::size_t mark = host_.calls.size();
  window_.Press(MouseButton::Left, kFootSwitch.x, kFootSwitch.y);
  Ticks(4);  // held for several ticks: one toggle
  window_.Release(MouseButton::Left, kFootSwitch.x, kFootSwitch.y);
  Ticks(3);
  EXPECT_EQ(plugin->GetParameter(5), 0.0f);
  const auto automated = CallsSince(mark, {audioMasterAutomate});
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 5);
  EXPECT_EQ(automated[0].opt, 0.0f);
  const ScreenPicture ledOff = window_.CaptureScreen(kLedLeft, kLedTop, kLedSize, kLedSize);
  EXPECT_FALSE(SamePicture(ledOff, ledOn)) << "the LED did not change";
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
}

TEST_F(EditorWindow, TwentyPixelsUpOnLevelAddAWhole0Point1InOneGesture) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  const float before = plugin->GetParameter(0);
  const std::size_t mark = host_.calls.size();
  window_.Press(MouseButton::Left, kLevelKnob.x, kLevelKnob.y);
  window_.DragTo(kLevelKnob.x, kLevelKnob.y - 10);
  window_.DragTo(kLevelKnob.x, kLevelKnob.y - 20);
  window_.Release(MouseButton::Left, kLevelKnob.x, kLevelKnob.y - 20);
  Ticks(3);
  EXPECT_NEAR(plugin->GetParameter(0), before + 0.1f, 1e-5);
  const auto gesture = CallsSince(mark, {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  ASSERT_GE(gesture.size(), 3u);
  EXPECT_EQ(gesture.front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(gesture.back().opcode, audioMasterEndEdit);
  for (std::size_t i = 1; i + 1 < gesture.size(); ++i) EXPECT_EQ(gesture[i].opcode, audioMasterAutomate);
  for (const HostCall& call : gesture) EXPECT_EQ(call.index, 0);
  EXPECT_NEAR(gesture[gesture.size() - 2].opt, before + 0.1f, 1e-5);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
}

// A drag belongs to the knob it started on until the button comes up, even
// when the pointer leaves the editor; a move after the release turns nothing.
TEST_F(EditorWindow, ADragLeavingTheEditorStaysTheKnobsUntilTheRelease) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  const std::size_t mark = host_.calls.size();
  const int besideX = kLevelKnob.x + 260;  // beside the editor, over the host's window
  window_.Press(MouseButton::Left, kLevelKnob.x, kLevelKnob.y);
  window_.DragTo(besideX, kLevelKnob.y - 20);
  window_.Release(MouseButton::Left, besideX, kLevelKnob.y - 20);
  Ticks(2);
  window_.DragTo(kLevelKnob.x, kLevelKnob.y - 60);
  Ticks(2);
  EXPECT_NEAR(plugin->GetParameter(0), 0.6f, 1e-5);
  const auto gesture = CallsSince(mark, {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  ASSERT_EQ(gesture.size(), 3u);
  EXPECT_EQ(gesture[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(gesture[1].opcode, audioMasterAutomate);
  EXPECT_EQ(gesture[2].opcode, audioMasterEndEdit);
  window_.CloseEditor(plugin->Effect());
}

TEST_F(EditorWindow, RightPressOpensAFieldThatEnterCommitsAndARightPressCancels) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  RightClick(kLevelKnob);
  auto popups = window_.EditorChildren();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].clientWidth, 50);  // the knob's size, centred on it
  EXPECT_EQ(popups[0].clientHeight, 50);
  // Enter on the untouched field commits the text it shows, the display text: the same value.
  std::size_t mark = host_.calls.size();
  window_.PressEnterInPopup();
  Ticks(3);
  EXPECT_TRUE(window_.EditorChildren().empty());
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);
  EXPECT_TRUE(CallsSince(mark, {audioMasterAutomate}).empty());

  RightClick(kLevelKnob);
  ASSERT_EQ(window_.EditorChildren().size(), 1u);
  window_.ReplacePopupText("0.25");
  mark = host_.calls.size();
  window_.PressEnterInPopup();
  Ticks(3);
  EXPECT_TRUE(window_.EditorChildren().empty());
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);
  auto automated = CallsSince(mark, {audioMasterAutomate});
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 0);
  EXPECT_EQ(automated[0].opt, 0.25f);

  RightClick(kLevelKnob);
  popups = window_.EditorChildren();
  ASSERT_EQ(popups.size(), 1u);
  window_.ReplacePopupText("0.9");
  mark = host_.calls.size();
  RightClick({200, 300});
  EXPECT_TRUE(window_.EditorChildren().empty());
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);
  EXPECT_TRUE(CallsSince(mark, {audioMasterAutomate, audioMasterBeginEdit, audioMasterEndEdit}).empty());
}

TEST_F(EditorWindow, WheelNotchMovesAKnobAHundredthAndDoubleClickRestoresItsDefault) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  const float start = plugin->GetParameter(0);
  window_.Wheel(kLevelKnob.x, kLevelKnob.y, 120);
  Ticks(1);
  EXPECT_NEAR(plugin->GetParameter(0), start + 0.01f, 1e-6);
  window_.Wheel(kLevelKnob.x, kLevelKnob.y, -240);
  Ticks(1);
  EXPECT_NEAR(plugin->GetParameter(0), start - 0.01f, 1e-6);
  window_.Wheel(kLevelKnob.x, kLevelKnob.y, 60);  // less than a notch
  Ticks(1);
  EXPECT_NEAR(plugin->GetParameter(0), start - 0.01f, 1e-6);
  // Two clicks apart are no double click.
  for (int click = 0; click < 2; ++click) {
    window_.Press(MouseButton::Left, kLevelKnob.x, kLevelKnob.y);
    window_.Release(MouseButton::Left, kLevelKnob.x, kLevelKnob.y);
    Ticks(1);
  }
  EXPECT_NEAR(plugin->GetParameter(0), start - 0.01f, 1e-6);
  window_.DoubleClick(kLevelKnob.x, kLevelKnob.y);
  Ticks(2);
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);  // the value the knob had when the editor was made
}

// Every gesture reaches the host as BeginEdit, Automate (several for a drag),
// EndEdit, for its own parameter, and never while the plug-in holds a lock its
// audio callback needs: the host's edit callbacks take the engine lock its
// audio thread holds around every block. With effEditIdle the calls come on
// the host's thread that sends it (on Windows the window's thread, always).
TEST_F(EditorWindow, EveryGestureReachesTheHostFramedWithNoLockTheAudioNeeds) {
  struct Gesture {
    const char* name;
    VstInt32 param;
    float value;     // the last Automate's value
    bool oneChange;  // one Automate; a drag may send several
    std::function<void()> act;
  };
  const Gesture gestures[] = {
      {"drag", 0, 0.6f, false,
       [&] {
         window_.Press(MouseButton::Left, kLevelKnob.x, kLevelKnob.y);
         window_.DragTo(kLevelKnob.x, kLevelKnob.y - 10);
         Ticks(1);
         window_.DragTo(kLevelKnob.x, kLevelKnob.y - 20);
         window_.Release(MouseButton::Left, kLevelKnob.x, kLevelKnob.y - 20);
       }},
      {"wheel notch", 0, 0.51f, true, [&] { window_.Wheel(kLevelKnob.x, kLevelKnob.y, 120); }},
      {"double click to the default", 1, 0.5f, true, [&] { window_.DoubleClick(kDriveKnob.x, kDriveKnob.y); }},
      {"foot switch", 5, 0.0f, true,
       [&] {
         window_.Press(MouseButton::Left, kFootSwitch.x, kFootSwitch.y);
         Ticks(3);
         window_.Release(MouseButton::Left, kFootSwitch.x, kFootSwitch.y);
       }},
      {"value entry", 0, 0.25f, true,
       [&] {
         RightClick(kLevelKnob);
         window_.ReplacePopupText("0.25");
         window_.PressEnterInPopup();
       }},
  };
  for (const EditIdle idle : {EditIdle::Sent, EditIdle::NotSent}) {
    idle_ = idle;
    for (const Gesture& gesture : gestures) {
      SCOPED_TRACE(std::string(gesture.name) + (idle == EditIdle::Sent ? ", with effEditIdle" : ", without"));
      auto plugin = Started();
      plugin->SetParameter(1, 0.8f);  // the drive away from its default
      ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
      Ticks(2);
      EngineLockedAudio audio(host_, *plugin);
      const std::size_t mark = host_.calls.size();
      gesture.act();
      Ticks(3);
      window_.CloseEditor(plugin->Effect());
      audio.Stop();

      const auto calls = CallsSince(mark, {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
      ASSERT_GE(calls.size(), 3u);
      EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
      EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
      for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
      if (gesture.oneChange) {
        EXPECT_EQ(calls.size(), 3u);
      }
      for (const HostCall& call : calls) EXPECT_EQ(call.index, gesture.param);
      EXPECT_NEAR(calls[calls.size() - 2].opt, gesture.value, 1e-5);
      EXPECT_NEAR(plugin->GetParameter(gesture.param), gesture.value, 1e-5);
      if (idle == EditIdle::Sent) {
        for (const HostCall& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
      }
      EXPECT_EQ(audio.EditCalls(), int(calls.size()));
      EXPECT_EQ(audio.FailedTries(), 0) << "an edit callback came while the audio callback could not run";
      EXPECT_LT(audio.LongestBlockSeconds(), 1.0) << "a block stalled";
      EXPECT_GT(audio.Blocks(), 0u);
    }
  }
  idle_ = EditIdle::Sent;
}

TEST_F(EditorWindow, TwoInstancesAtOnceEachShowTheirOwnPedal) {
  EditorHostWindow second(20, 520);
  auto first = Started();
  auto other = Started();
  first->SetParameter(1, 0.2f);
  other->SetParameter(1, 0.9f);
  ASSERT_EQ(window_.OpenEditor(first->Effect()), 1);
  ASSERT_EQ(second.OpenEditor(other->Effect()), 1);
  Ticks(3);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*first))));
  EXPECT_TRUE(SamePicture(second.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*other))));
  window_.CloseEditor(first->Effect());
  EXPECT_TRUE(window_.Children().empty());
  other->SetParameter(0, 1.0f);
  Ticks(second, 3);
  EXPECT_TRUE(SamePicture(second.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*other))));
  second.CloseEditor(other->Effect());
  EXPECT_TRUE(NoEditorWindowLeft());
}

TEST_F(EditorWindow, ClosedAndReopenedTheEditorShowsTheSamePedal) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  window_.CloseEditor(plugin->Effect());
  ASSERT_TRUE(window_.Children().empty());
  plugin->SetParameter(1, 0.8f);  // changed while closed
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(3);
  EXPECT_EQ(window_.Children().size(), 1u);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
  window_.CloseEditor(plugin->Effect());
}

TEST_F(EditorWindow, ClosedWithTheValueEntryOpenAndReopenedTheEditorHasNoneLeft) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  RightClick(kLevelKnob);
  ASSERT_EQ(window_.EditorChildren().size(), 1u);
  window_.CloseEditor(plugin->Effect());
  EXPECT_TRUE(NoEditorWindowLeft());
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  EXPECT_TRUE(window_.EditorChildren().empty());
  // And the next right press opens a field of its own, which commits as ever.
  RightClick(kLevelKnob);
  ASSERT_EQ(window_.EditorChildren().size(), 1u);
  window_.ReplacePopupText("0.25");
  window_.PressEnterInPopup();
  Ticks(3);
  EXPECT_TRUE(window_.EditorChildren().empty());
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);
  window_.CloseEditor(plugin->Effect());
}

// A parent id that names no window: effEditOpen answers 0 and makes nothing.
TEST_F(EditorWindow, AParentThatIsNoWindowOpensNothing) {
  auto plugin = Started();
  int notAWindow = 0;
  for (void* parent : {static_cast<void*>(&notAWindow), reinterpret_cast<void*>(std::uintptr_t{0x7ffffff0})}) {
    EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, parent), 0);
    EXPECT_TRUE(NoEditorWindowLeft());
  }
  // The instance still opens in a real window after that.
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
  window_.CloseEditor(plugin->Effect());
}

TEST_F(EditorWindow, AHostThatDestroysItsWindowFirstCanStillCloseAndReopen) {
  auto plugin = Started();
  {
    EditorHostWindow doomed(300, 20);
    ASSERT_EQ(doomed.OpenEditor(plugin->Effect()), 1);
    Ticks(doomed, 2);
  }  // the host's window, and the editor in it, go before effEditClose
  window_.CloseEditor(plugin->Effect());
  EXPECT_TRUE(NoEditorWindowLeft());
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(3);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
  window_.CloseEditor(plugin->Effect());
  EXPECT_TRUE(NoEditorWindowLeft());
}

TEST_F(EditorWindow, AnInstanceDestroyedWithItsEditorOpenLeavesNoWindow) {
  struct Case {
    const char* name;
    bool popupOpen;
  };
  for (const Case c : {Case{"editor open", false}, Case{"value entry open too", true}}) {
    SCOPED_TRACE(c.name);
    auto plugin = Started();
    ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
    Ticks(2);
    if (c.popupOpen) {
      RightClick(kLevelKnob);
      ASSERT_EQ(window_.EditorChildren().size(), 1u);
    }
    plugin.reset();  // effClose with the editor still open
    Ticks(2);
    EXPECT_TRUE(window_.Children().empty());
    EXPECT_TRUE(NoEditorWindowLeft());
  }
}

TEST_F(EditorWindow, TicksWhetherOrNotTheHostSendsEditIdle) {
  for (const EditIdle idle : {EditIdle::Sent, EditIdle::NotSent}) {
    SCOPED_TRACE(idle == EditIdle::Sent ? "with effEditIdle" : "without effEditIdle");
    auto plugin = Started();
    ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
    window_.Pump(300, idle);
    // A value from the host and a wheel notch from the user both show on the following ticks.
    plugin->SetParameter(2, 0.9f);
    window_.Wheel(kLevelKnob.x, kLevelKnob.y, 120);
    window_.Pump(300, idle);
    EXPECT_NEAR(plugin->GetParameter(0), 0.51f, 1e-6);
    EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin))));
    window_.CloseEditor(plugin->Effect());
  }
}

}  // namespace

namespace {

// The host's scale hint, as several hosts send it before they ask for the editor's size.
void SendScaleHint(PluginInstance& plugin, float factor) {
  ASSERT_EQ(plugin.Dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, factor), 1);
}

int OnScreen(int layout, int percent) {
  return (layout * percent + 50) / 100;
}

TEST_F(EditorWindow, AtEachScaleTheHostIsToldTheSizeAndTheScreenShowsThatScalesArtwork) {
  struct Case {
    float factor;
    int percent, width, height;
  };
  for (const Case c : {Case{1.0f, 100, 225, 333}, Case{1.5f, 150, 338, 500}, Case{2.0f, 200, 450, 666}}) {
    SCOPED_TRACE(c.percent);
    auto plugin = Started();
    plugin->SetParameter(1, 0.7f);
    SendScaleHint(*plugin, c.factor);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, c.width);
    EXPECT_EQ(rect->bottom - rect->top, c.height);
    ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
    Ticks(3);
    const auto children = window_.Children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].clientWidth, c.width);
    EXPECT_EQ(children[0].clientHeight, c.height);
    const ScreenPicture screen = window_.CaptureScreen();
    EXPECT_TRUE(SamePicture(screen, window_.CaptureBacking()));
    EXPECT_TRUE(SamePicture(screen, ComposePedal(ArtworkFolder(), ValuesOf(*plugin), c.percent)));
    window_.CloseEditor(plugin->Effect());
  }
}

// A new hint while the editor is open: the host is asked for the new size,
// the window follows, and the picture is whole at once.
TEST_F(EditorWindow, AScaleChangeWhileOpenAsksTheHostAndRepaintsWhole) {
  host_.answers.sizeWindow = true;
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  const std::size_t mark = host_.calls.size();
  SendScaleHint(*plugin, 1.5f);
  Ticks(1);
  const auto sized = CallsSince(mark, {audioMasterSizeWindow});
  ASSERT_EQ(sized.size(), 1u);
  EXPECT_EQ(sized[0].index, 338);
  EXPECT_EQ(sized[0].value, 500);
  const auto children = window_.Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].clientWidth, 338);
  EXPECT_EQ(children[0].clientHeight, 500);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin), 150)));
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 338);
  EXPECT_EQ(rect->bottom, 500);
  window_.CloseEditor(plugin->Effect());
}

// At 200 % the window's pixels map back to the pedal's own layout: a 40-pixel
// drag is the 20 a 100 % drag takes, and every other gesture lands where it does at 100 %.
TEST_F(EditorWindow, GesturesAt200PercentActOnTheSameLayout) {
  constexpr int kPercent = 200;
  host_.answers.sizeWindow = true;
  auto plugin = Started();
  SendScaleHint(*plugin, 2.0f);
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  const int levelX = OnScreen(kLevelKnob.x, kPercent), levelY = OnScreen(kLevelKnob.y, kPercent);

  window_.Press(MouseButton::Left, levelX, levelY);
  window_.DragTo(levelX, levelY - 20);
  window_.DragTo(levelX, levelY - 40);
  window_.Release(MouseButton::Left, levelX, levelY - 40);
  Ticks(2);
  EXPECT_NEAR(plugin->GetParameter(0), 0.6f, 1e-5) << "40 pixels at 200 % are 20 of the layout";

  window_.Wheel(levelX, levelY, 120);
  Ticks(1);
  EXPECT_NEAR(plugin->GetParameter(0), 0.61f, 1e-5);
  window_.DoubleClick(levelX, levelY);
  Ticks(2);
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);

  window_.Press(MouseButton::Left, OnScreen(kFootSwitch.x, kPercent), OnScreen(kFootSwitch.y, kPercent));
  Ticks(3);
  window_.Release(MouseButton::Left, OnScreen(kFootSwitch.x, kPercent), OnScreen(kFootSwitch.y, kPercent));
  Ticks(2);
  EXPECT_EQ(plugin->GetParameter(5), 0.0f);

  RightClick({levelX, levelY});
  const auto popups = window_.EditorChildren();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].clientWidth, 100) << "the knob's square at 200 %";
  EXPECT_EQ(popups[0].clientHeight, 100);
  window_.ReplacePopupText("0.25");
  window_.PressEnterInPopup();
  Ticks(3);
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedal(ArtworkFolder(), ValuesOf(*plugin), kPercent)));

  // The about panel, with the size choice on it showing 200 %.
  window_.Press(MouseButton::Left, OnScreen(kAboutArea.x, kPercent), OnScreen(kAboutArea.y, kPercent));
  window_.Release(MouseButton::Left, OnScreen(kAboutArea.x, kPercent), OnScreen(kAboutArea.y, kPercent));
  Ticks(3);
  EXPECT_TRUE(
      SamePicture(window_.CaptureScreen(), ComposePedalWithAbout(ArtworkFolder(), ValuesOf(*plugin), kPercent, 2)));

  // The user's choice of 100 %: the host asked for the pedal's own size, the window at it, the panel still open.
  const std::size_t mark = host_.calls.size();
  window_.Press(MouseButton::Left, OnScreen(kSizeChoice100.x, kPercent), OnScreen(kSizeChoice100.y, kPercent));
  window_.Release(MouseButton::Left, OnScreen(kSizeChoice100.x, kPercent), OnScreen(kSizeChoice100.y, kPercent));
  Ticks(3);
  const auto sized = CallsSince(mark, {audioMasterSizeWindow});
  ASSERT_EQ(sized.size(), 1u);
  EXPECT_EQ(sized[0].index, 225);
  EXPECT_EQ(sized[0].value, 333);
  ASSERT_EQ(window_.Children().size(), 1u);
  EXPECT_EQ(window_.Children()[0].clientWidth, 225);
  EXPECT_TRUE(SamePicture(window_.CaptureScreen(), ComposePedalWithAbout(ArtworkFolder(), ValuesOf(*plugin), 100, 0)));
  window_.CloseEditor(plugin->Effect());

  // The choice holds for the next editor opened in the process, whatever it was told before.
  auto next = Started();
  ASSERT_EQ(window_.OpenEditor(next->Effect()), 1);
  Ticks(2);
  EXPECT_EQ(window_.Children()[0].clientWidth, 225);
  window_.CloseEditor(next->Effect());
}

}  // namespace
