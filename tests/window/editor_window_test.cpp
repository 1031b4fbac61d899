// The pedal's editor in a real host window, the same cases on every window
// system: what hosts are told, the window it makes, what the screen shows, and
// the editor driven by mouse and key input as a user drives it.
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

TEST_F(EditorWindow, RightPressOpensAFieldThatEnterCommitsAndARightPressCancels) {
  auto plugin = Started();
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  Ticks(2);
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

  window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  Ticks(2);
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

  window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  Ticks(2);
  popups = window_.EditorChildren();
  ASSERT_EQ(popups.size(), 1u);
  window_.ReplacePopupText("0.9");
  mark = host_.calls.size();
  window_.Press(MouseButton::Right, 200, 300);
  window_.Release(MouseButton::Right, 200, 300);
  Ticks(2);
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
         window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
         window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
         Ticks(2);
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
      if (gesture.oneChange) EXPECT_EQ(calls.size(), 3u);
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
      window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
      window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
      Ticks(2);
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
