// The pedal's editor in a real X11 window, driven by hand as the window's
// events would drive it: opened and closed, ticked, pressed, dragged, typed
// into, and its backing bitmap read back and held against the artwork composed
// from the PNG files. The test runs the window in a turn of the host's, so
// the window's own thread stands by and every tick is the test's.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics_window.h"
#include "pedal_composite.h"
#include "vst/effect_vst.h"
#include "vst/plugin_factory.h"
#include "x11_test_host.h"

namespace {

// One host callback as the recording host saw it; opt is the callback's float argument, which for
// audioMasterAutomate carries the new parameter value.
struct Call {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};
// Shared by every test and every Pedal, and never cleared: a test takes gCalls.size() as a mark
// before acting and reads only what came after it, through OpcodesSince.
std::vector<Call> gCalls;

// The host callback each instance is created with: it logs every call in order, answers 2400 to
// audioMasterVersion and 0 to every other opcode.
VstIntPtr VSTCALLBACK RecordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
  gCalls.push_back({opcode, index, opt});
  return opcode == audioMasterVersion ? 2400 : 0;
}

// kLeft and kRight set only the first or only the second of the five flags; kNone sets none, so a
// move or release with it carries no held button.
constexpr IMouseKeys kLeft{true, false, false, false, false};
constexpr IMouseKeys kRight{false, true, false, false, false};
constexpr IMouseKeys kNone{};
// Points on the level control and on the foot switch, in editor pixels within the 225 x 333
// editor.
constexpr int kLevelX = 31, kLevelY = 131;
constexpr int kSwitchX = 113, kSwitchY = 248;

// A function-local static, so one X11 connection is made on first use and shared by every test and
// every Pedal after it.
X11TestHost& Host() {
  static X11TestHost host;
  return host;
}

// One plug-in instance with its editor and a parent window of its own, held in a host turn from
// construction to destruction; copying is deleted because each copy would dispatch effClose on the
// same instance.
class Pedal {
 public:
  // The test thread drives the window in one long turn of the host's, so the window's own thread stays out.
  Pedal() : plug_(CreateEffectInstance(RecordingHost)) {
    Dispatch(effOpen);
    window_ = dynamic_cast<IGraphicsWindow*>(plug_->Editor());
    parent_ = X11TestHost::AsPointer(Host().MakeParent());
    // Opened last, once window_ is set, because the turn is built on the window.
    turn_.emplace(*window_, IGraphicsWindow::TurnThread::Host);
  }
  ~Pedal() {
    // The turn holds the window it was built on, so it must end before effClose deletes the
    // instance that owns that window.
    turn_.reset();
    Dispatch(effClose);  // the binding deletes the instance
  }
  Pedal(const Pedal&) = delete;
  Pedal& operator=(const Pedal&) = delete;

  // Only the opcode and the pointer vary; index, value and opt are always 0.
  VstIntPtr Dispatch(VstInt32 opcode, void* ptr = nullptr) {
    return plug_->Effect()->dispatcher(plug_->Effect(), opcode, 0, 0, ptr, 0.0f);
  }
  float Get(int index) { return plug_->Effect()->getParameter(plug_->Effect(), index); }
  void Set(int index, float value) { plug_->Effect()->setParameter(plug_->Effect(), index, value); }
  AEffect* Effect() { return plug_->Effect(); }
  IGraphicsWindow& Window() { return *window_; }
  void* Parent() const { return parent_; }
  // Ticks, then ends the turn so the host hears what it is owed, and starts the next.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) window_->OnTimerTick();
    Settle();
  }
  // Ends the current turn and opens a new one without ticking, so pending host calls such as the
  // end of a drag are delivered without a repaint.
  void Settle() {
    turn_.reset();
    turn_.emplace(*window_, IGraphicsWindow::TurnThread::Host);
  }
  // Reads parameters 0 to 5 back from the plug-in, in the form ComposePedal takes, so the expected
  // artwork follows whatever values the plug-in really holds.
  PedalValues Values() {
    PedalValues values{};
    for (int i = 0; i < 6; ++i) values[i] = Get(i);
    return values;
  }
  // Copies a rectangle of the backing bitmap row by row, top to bottom; the defaults cover the
  // whole editor. The alpha byte is forced to 0xFF so the comparison with the composed artwork
  // ignores it. Backing(104, 15, 18, 18), for example, reads the 18 x 18 block whose corner is
  // (104, 15).
  ScreenPicture Backing(int left = 0, int top = 0, int width = 225, int height = 333) {
    ScreenPicture picture{width, height, {}};
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x)
        picture.pixels.push_back(ReadPixel(window_->Backing(), x, y) | 0xFF000000u);
    }
    return picture;
  }

 private:
  // Not deleted here: dispatching effClose deletes the instance.
  IEffectVST* plug_;
  IGraphicsWindow* window_ = nullptr;
  void* parent_ = nullptr;
  // Optional so that Settle and the destructor can end the turn and, in Settle, start the next
  // one.
  std::optional<IGraphicsWindow::Turn> turn_;
};

// Keeps, in order, only the begin-edit, automate and end-edit calls for one parameter index from
// mark onward, so a whole gesture can be compared exactly with {BeginEdit, Automate, EndEdit}.
std::vector<VstInt32> OpcodesSince(std::size_t mark, VstInt32 index) {
  std::vector<VstInt32> opcodes;
  for (std::size_t i = mark; i < gCalls.size(); ++i) {
    const VstInt32 op = gCalls[i].opcode;
    if ((op == audioMasterAutomate || op == audioMasterBeginEdit || op == audioMasterEndEdit) &&
        gCalls[i].index == index)
      opcodes.push_back(op);
  }
  return opcodes;
}

TEST(PedalEditor, OpensInAHostWindowAndRefusesJunk) {
  ASSERT_TRUE(Host().Ready()) << "no X server (the test command runs these under Xvfb)";
  Pedal pedal;
  ASSERT_NE(&pedal.Window(), nullptr);
  EXPECT_EQ(pedal.Effect()->flags, 0x1019);
  ERect* rect = nullptr;
  // effEditGetRect writes a pointer to the editor's rectangle through ptr; it is listed here as
  // top, left, bottom, right, which matches the 225 x 333 that Backing reads by default.
  EXPECT_EQ(pedal.Effect()->dispatcher(pedal.Effect(), effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}), (std::vector<int>{0, 0, 333, 225}));
  EXPECT_EQ(pedal.Window().OpenEditorWindow(nullptr), nullptr);
  int notAWindow = 0;
  // The parent passed here is a pointer to a local int, not a window.
  EXPECT_EQ(pedal.Dispatch(effEditOpen, &notAWindow), 0) << "a junk id: no window, no crash";
  EXPECT_EQ(pedal.Window().OpenEditorWindow(X11TestHost::AsPointer(0x7ffffff0)), nullptr);
  // None of the refused opens is counted as an open window.
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 0);
  EXPECT_EQ(pedal.Window().TimerPeriod(), 41u);

  // A second instance shows that the open-window count spans instances.
  Pedal other;
  ASSERT_NE(pedal.Dispatch(effEditOpen, pedal.Parent()), 0);
  ASSERT_NE(other.Window().OpenEditorWindow(other.Parent()), nullptr);
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 2);
  ASSERT_NE(pedal.Window().OpenEditorWindow(pedal.Parent()), nullptr);  // reopened in place
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 2);
  pedal.Window().CloseEditorWindow();
  // The second close does nothing more: the count drops by one, not two.
  pedal.Window().CloseEditorWindow();
  EXPECT_FALSE(pedal.Window().IsWindowOpen());
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 1);
  other.Window().CloseEditorWindow();
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 0);
}

TEST(PedalEditor, FirstTickPaintsTheComposedPedal) {
  struct Case {
    const char* name;
    PedalValues values;  // negative: left at the default
  };
  const Case cases[] = {
      {"defaults", {-1, -1, -1, -1, -1, -1}},
      {"ends and off", {0.0f, 1.0f, 0.25f, 0.75f, 0.5f, 0.0f}},
      {"between frames", {0.333f, 0.0078f, 0.0079f, 0.9921f, 0.01f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pedal pedal;
    for (int i = 0; i < 6; ++i) {
      // A negative value leaves that parameter at its default, so the defaults case sets nothing.
      if (c.values[i] >= 0.0f) pedal.Set(i, c.values[i]);
    }
    ASSERT_NE(pedal.Window().OpenEditorWindow(pedal.Parent()), nullptr);
    // One tick is enough for the first full paint; the expected picture is composed from the
    // values read back, so the test does not need to know the defaults.
    pedal.Ticks(1);
    const ScreenPicture expected = ComposePedal(OSTRABEL_IMG_DIR, pedal.Values());
    ASSERT_EQ(expected.width, 225);
    EXPECT_TRUE(pedal.Backing() == expected);
  }
}

TEST(PedalEditor, FootSwitchHeldPastATickTogglesEffectOnceAndTheLedFollows) {
  Pedal pedal;
  pedal.Window().OpenEditorWindow(pedal.Parent());
  pedal.Ticks(2);
  // The LED block is captured while the effect parameter (5) is still at its default of 1.
  const ScreenPicture ledOn = pedal.Backing(104, 15, 18, 18);
  const std::size_t mark = gCalls.size();
  pedal.Window().OnMouseDown(kSwitchX, kSwitchY, kLeft, false);
  // The press is held across five ticks, yet parameter 5 goes from 1 to 0 only once and the host
  // hears a single gesture.
  pedal.Ticks(5);
  pedal.Window().OnMouseUp(kSwitchX, kSwitchY, kNone);
  pedal.Ticks(3);
  EXPECT_EQ(pedal.Get(5), 0.0f);
  EXPECT_EQ(OpcodesSince(mark, 5),
            (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
  // The LED pixels differ from the captured ones, and the whole editor still matches the artwork
  // composed for the new values.
  EXPECT_FALSE(pedal.Backing(104, 15, 18, 18) == ledOn);
  EXPECT_TRUE(pedal.Backing() == ComposePedal(OSTRABEL_IMG_DIR, pedal.Values()));

  // A press released before any tick saw it changes nothing.
  pedal.Window().OnMouseDown(kSwitchX, kSwitchY, kLeft, false);
  pedal.Window().OnMouseUp(kSwitchX, kSwitchY, kNone);
  pedal.Ticks(3);
  // Parameter 5 is still 0, so the unseen press toggled nothing.
  EXPECT_EQ(pedal.Get(5), 0.0f);
}

TEST(PedalEditor, DragWheelAndDoubleClickOnLevel) {
  Pedal pedal;
  pedal.Window().OpenEditorWindow(pedal.Parent());
  pedal.Ticks(1);
  std::size_t mark = gCalls.size();
  pedal.Window().OnMouseDown(kLevelX, kLevelY, kLeft, false);
  // Dragging 20 pixels up raises the level from its 0.5 default to 0.6, that is 0.1 for the 20
  // pixels.
  pedal.Window().OnMouseMove(kLevelX, kLevelY - 20, kLeft);
  pedal.Window().OnMouseMove(kLevelX, kLevelY - 20, kLeft);  // no movement: dropped
  pedal.Window().OnMouseMove(kLevelX, kLevelY - 40, kNone);  // no button held: nothing
  pedal.Window().OnMouseUp(kLevelX, kLevelY - 20, kNone);
  // Settle, not Ticks, so the host calls for the drag arrive without a repaint.
  pedal.Settle();
  EXPECT_NEAR(pedal.Get(0), 0.6f, 1e-6);
  EXPECT_EQ(OpcodesSince(mark, 0),
            (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));

  // One wheel step adds 0.01 (0.6 to 0.61) at once, with no tick needed.
  pedal.Window().OnWheel(kLevelX, kLevelY, kNone, 1);
  EXPECT_NEAR(pedal.Get(0), 0.61f, 1e-6);
  // A double click puts the level back to 0.5, the value the entry field shows as "0.500" by
  // default.
  pedal.Window().OnDoubleClick(kLevelX, kLevelY, kLeft);
  EXPECT_EQ(pedal.Get(0), 0.5f);
  pedal.Ticks(2);
  EXPECT_TRUE(pedal.Backing() == ComposePedal(OSTRABEL_IMG_DIR, pedal.Values()));
}

TEST(PedalEditor, ValueEntryCommitsTypedTextOnTheNextTick) {
  struct Case {
    const char* typed;
    float value;
  };
  // Text that does not read as a number gives 0, and 7 gives 1, the top of the range.
  for (const Case c : {Case{"0.25", 0.25f}, Case{"abc", 0.0f}, Case{"7", 1.0f}}) {
    SCOPED_TRACE(c.typed);
    Pedal pedal;
    IGraphicsWindow& window = pedal.Window();
    window.OpenEditorWindow(pedal.Parent());
    pedal.Ticks(1);
    window.OnMouseDown(kLevelX, kLevelY, kRight, true);
    window.OnMouseUp(kLevelX, kLevelY, kNone);
    ASSERT_TRUE(window.HasValueEntry());
    char text[32];
    window.ReadValueEntryText(text, sizeof text);
    // The field opens holding the current value with three decimals.
    EXPECT_STREQ(text, "0.500");
    window.WriteValueEntryText(c.typed);
    window.OnPopupFocus(true);
    // While the field has the focus the editor stands still.
    window.OnMouseDown(kSwitchX, kSwitchY, kLeft, false);
    window.OnMouseUp(kSwitchX, kSwitchY, kNone);
    pedal.Ticks(3);
    // The foot switch press while the field had the focus left parameter 5 at 1.
    EXPECT_EQ(pedal.Get(5), 1.0f);
    const std::size_t mark = gCalls.size();
    window.OnPopupCommit();
    EXPECT_EQ(pedal.Get(0), 0.5f) << "nothing before the tick";
    pedal.Ticks(1);
    // The commit is applied on the tick after OnPopupCommit, and that same tick closes the field.
    EXPECT_FALSE(window.HasValueEntry());
    EXPECT_EQ(pedal.Get(0), c.value);
    EXPECT_EQ(OpcodesSince(mark, 0),
              (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
  }
}

TEST(PedalEditor, RightPressCancelsAndAnUnfocusedFieldFollowsTheValue) {
  Pedal pedal;
  IGraphicsWindow& window = pedal.Window();
  window.OpenEditorWindow(pedal.Parent());
  pedal.Ticks(1);
  window.OnMouseDown(kLevelX, kLevelY, kRight, true);
  window.OnMouseUp(kLevelX, kLevelY, kNone);
  ASSERT_TRUE(window.HasValueEntry());
  window.OnMouseDown(kLevelX, kLevelY, kRight, true);  // a second right press does not open another
  window.OnMouseUp(kLevelX, kLevelY, kNone);
  // The second right press on the same control cancels the open field instead of opening a new
  // one.
  EXPECT_EQ(window.ValueEntryStatus(), ValueEntryCancel);

  window.OnPopupFocus(false);  // clicked elsewhere: open and idle again
  pedal.Set(0, 0.7f);          // the host moves the knob
  pedal.Ticks(1);              // repaint
  // The first tick after the host's change only marks the field for a refresh; the next tick
  // rewrites its text, which then reads "0.700".
  EXPECT_EQ(window.ValueEntryStatus(), ValueEntryRefresh);
  pedal.Ticks(1);
  char text[32];
  window.ReadValueEntryText(text, sizeof text);
  EXPECT_STREQ(text, "0.700");

  const std::size_t mark = gCalls.size();
  window.WriteValueEntryText("0.1");
  // A right press away from the level control, at (200, 300), cancels the field; the "0.1" typed
  // into it is dropped on the next tick.
  window.OnMouseDown(200, 300, kRight, true);
  window.OnMouseUp(200, 300, kNone);
  pedal.Ticks(1);
  EXPECT_FALSE(window.HasValueEntry());
  EXPECT_NEAR(pedal.Get(0), 0.7f, 1e-7);
  EXPECT_TRUE(OpcodesSince(mark, 0).empty()) << "a cancelled entry tells the host nothing";
}

TEST(PedalEditor, ClosingWithThePopupOpenLeavesNoneBehind) {
  Pedal pedal;
  IGraphicsWindow& window = pedal.Window();
  window.OpenEditorWindow(pedal.Parent());
  window.OnMouseDown(kLevelX, kLevelY, kRight, true);
  window.OnMouseUp(kLevelX, kLevelY, kNone);
  ASSERT_TRUE(window.HasValueEntry());
  window.CloseEditorWindow();
  EXPECT_FALSE(window.HasValueEntry());
  window.OpenEditorWindow(pedal.Parent());
  EXPECT_FALSE(window.HasValueEntry());
  window.OnMouseDown(kLevelX, kLevelY, kRight, true);
  // Here the press alone opens the field, without a release; the Pedal is then destroyed with the
  // editor and the field still open.
  EXPECT_TRUE(window.HasValueEntry());
  // The instance goes with its editor and popup open.
}

TEST(PedalEditor, SystemServicesAnswerPlainlyWhereLinuxHasNoDialog) {
  Pedal pedal;
  IGraphicsWindow& window = pedal.Window();
  ASSERT_NE(window.OpenEditorWindow(pedal.Parent()), nullptr);
  // Filled with "junk" so the test can see that each call overwrote the buffer.
  char host[4096] = "junk", plugin[4096] = "junk";
  window.HostFolder(host, sizeof host);
  window.PluginFolder(plugin, sizeof plugin);
  // This test program is the host, and holds the plug-in's code too.
  EXPECT_EQ(host[0], '/');
  EXPECT_EQ(host[std::strlen(host) - 1], '/');
  EXPECT_STREQ(plugin, host);

  char file[256] = "junk";
  // With no file dialog the answer is an empty string rather than the "junk" put there or the
  // "/tmp" offered.
  window.AskForFile(file, sizeof file, 0, "/tmp");
  EXPECT_STREQ(file, "") << "no file dialog: nothing chosen";
  IColour colour{255, 1, 2, 3};
  // Returns false and leaves the colour exactly as it was passed in.
  EXPECT_FALSE(window.AskForColour(colour, "Colour"));
  EXPECT_TRUE(colour == (IColour{255, 1, 2, 3}));
  EXPECT_FALSE(window.OpenLink("https://example.invalid/", "Link", "Open it?", "Failed"))
      << "a link that needs a yes is not opened without asking";
}

}  // namespace
