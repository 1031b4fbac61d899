// The X11 host window on its own, against a stand-in editor written here: an
// effect record whose effEditOpen makes a child of the window it is given, on
// a connection of its own, paints it one colour on exposure and records the
// input the server delivers.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None, Bool and others as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#include "snapshot_window.h"

namespace {

constexpr std::uint32_t kColour = 0x336699;
constexpr int kWidth = 225;
constexpr int kHeight = 333;

struct SeenEvent {
  int type;
  int x, y;
  unsigned button;
  unsigned state;
  Time time;
};

class StandInEditor {
 public:
  StandInEditor() {
    std::memset(&effect_, 0, sizeof effect_);
    effect_.magic = kEffectMagic;
    effect_.dispatcher = Dispatch;
    effect_.object = this;
  }
  ~StandInEditor() { Close(); }

  AEffect* Effect() { return &effect_; }
  Window Parent() const { return parent_; }
  Window Handle() const { return window_; }
  int Idles() const { return idles_; }

  // Input the window received so far, oldest first; exposures repainted on the way.
  std::vector<SeenEvent> Drain() {
    std::vector<SeenEvent> seen;
    if (!display_) return seen;
    XSync(display_, False);
    XEvent e;
    while (XCheckWindowEvent(display_, window_, kMask, &e)) {
      if (e.type == Expose) {
        Paint();
      } else if (e.type == ButtonPress || e.type == ButtonRelease) {
        seen.push_back({e.type, e.xbutton.x, e.xbutton.y, e.xbutton.button, e.xbutton.state, e.xbutton.time});
      } else if (e.type == MotionNotify) {
        seen.push_back({e.type, e.xmotion.x, e.xmotion.y, 0, e.xmotion.state, e.xmotion.time});
      }
    }
    return seen;
  }

  // The window goes as when its instance is destroyed with the editor open.
  void Close() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    display_ = nullptr;
    window_ = 0;
  }

 private:
  static constexpr long kMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

  static VstIntPtr VSTCALLBACK Dispatch(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    auto* self = static_cast<StandInEditor*>(effect->object);
    switch (opcode) {
      case effEditOpen:
        return self->Open(static_cast<Window>(reinterpret_cast<std::uintptr_t>(ptr)));
      case effEditClose:
        self->Close();
        return 1;
      case effEditIdle:
        ++self->idles_;
        self->Drain();
        return 1;
      default:
        return 0;
    }
  }

  bool Open(Window parent) {
    Close();
    parent_ = parent;
    if (!parent) return false;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    XSetWindowAttributes attributes{};
    attributes.event_mask = kMask;
    attributes.background_pixmap = 0;  // None: exposures leave the pixels to us
    window_ = XCreateWindow(display_, parent, 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask | CWBackPixmap, &attributes);
    XStoreName(display_, window_, "Stand-in");
    XClassHint hint{const_cast<char*>("standin"), const_cast<char*>("StandInEditorClass")};
    XSetClassHint(display_, window_, &hint);
    XMapWindow(display_, window_);
    XSync(display_, False);
    return true;
  }

  void Paint() {
    GC gc = XCreateGC(display_, window_, 0, nullptr);
    XSetForeground(display_, gc, kColour);
    XFillRectangle(display_, window_, gc, 0, 0, kWidth, kHeight);
    XFreeGC(display_, gc);
    XSync(display_, False);
  }

  AEffect effect_;
  Display* display_ = nullptr;
  Window parent_ = 0;
  Window window_ = 0;
  int idles_ = 0;
};

bool AllOneColour(const ScreenPicture& picture, std::uint32_t colour) {
  if (picture.pixels.empty()) return false;
  for (std::uint32_t p : picture.pixels) {
    if (p != (0xFF000000u | colour)) return false;
  }
  return true;
}

TEST(X11HostWindow, OpensATopLevelWindowWithNothingInIt) {
  EditorHostWindow window;
  ASSERT_TRUE(window.Available()) << window.Error();
  EXPECT_NE(window.Frame(), nullptr);
  EXPECT_TRUE(window.Children().empty());
  EXPECT_EQ(window.Editor(), nullptr);
  EXPECT_TRUE(window.CaptureScreen().pixels.empty());
}

TEST(X11HostWindow, GivesItsIdToTheEditorAndShowsWhatTheEditorPainted) {
  EditorHostWindow window;
  StandInEditor editor;
  ASSERT_EQ(window.OpenEditor(editor.Effect()), 1);
  EXPECT_EQ(editor.Parent(), static_cast<Window>(reinterpret_cast<std::uintptr_t>(window.Frame())));
  window.Pump(100);
  const auto children = window.Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].className, "StandInEditorClass");
  EXPECT_EQ(children[0].title, "Stand-in");
  EXPECT_EQ(children[0].clientWidth, kWidth);
  EXPECT_EQ(children[0].clientHeight, kHeight);
  EXPECT_EQ(window.Editor(), children[0].handle);
  EXPECT_TRUE(window.EditorChildren().empty());

  const ScreenPicture screen = window.CaptureScreen();
  EXPECT_EQ(screen.width, kWidth);
  EXPECT_EQ(screen.height, kHeight);
  EXPECT_TRUE(AllOneColour(screen, kColour));
  // The backing read-back spoils the window first: only a repaint brings the colour back.
  EXPECT_TRUE(AllOneColour(window.CaptureBacking(), kColour));
  EXPECT_TRUE(AllOneColour(window.CaptureScreen(4, 5, 6, 7), kColour));

  window.CloseEditor(editor.Effect());
  EXPECT_TRUE(window.Children().empty());
}

TEST(X11HostWindow, SendsEditIdleLikeALinuxHostOnlyWhenAskedAndOnlyWhileTheEditorIsThere) {
  EditorHostWindow window;
  StandInEditor editor;
  ASSERT_EQ(window.OpenEditor(editor.Effect()), 1);
  window.Pump(500);
  const int idled = editor.Idles();
  EXPECT_GE(idled, 8) << "about every 20 ms";
  EXPECT_LE(idled, 27);
  window.Pump(200, EditIdle::NotSent);
  EXPECT_EQ(editor.Idles(), idled);
  editor.Close();  // gone without effEditClose
  window.Pump(200);
  EXPECT_LE(editor.Idles(), idled + 1);
}

TEST(X11HostWindow, InputArrivesAtTheEditorsCoordinates) {
  EditorHostWindow window;
  StandInEditor editor;
  ASSERT_EQ(window.OpenEditor(editor.Effect()), 1);
  window.Pump(50, EditIdle::NotSent);
  editor.Drain();

  window.Press(MouseButton::Left, 31, 131);
  window.DragTo(31, 111);
  window.Release(MouseButton::Left, 31, 111);
  std::vector<SeenEvent> seen;
  for (const SeenEvent& e : editor.Drain()) {
    if (e.type != MotionNotify || (e.state & Button1Mask)) seen.push_back(e);  // the moves to the press left out
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, ButtonPress);
  EXPECT_EQ(seen[0].button, 1u);
  EXPECT_EQ(seen[0].x, 31);
  EXPECT_EQ(seen[0].y, 131);
  EXPECT_EQ(seen[1].type, MotionNotify);
  EXPECT_EQ(seen[1].y, 111);
  EXPECT_NE(seen[1].state & Button1Mask, 0u) << "a drag holds the button";
  EXPECT_EQ(seen[2].type, ButtonRelease);

  // Wheel: a press and release of button 4 (up) or 5 per whole notch of 120.
  struct WheelCase {
    std::int32_t delta;
    unsigned button;
    std::size_t presses;
  };
  for (const WheelCase c : {WheelCase{240, 4, 2}, WheelCase{-120, 5, 1}, WheelCase{60, 0, 0}}) {
    SCOPED_TRACE(c.delta);
    window.Wheel(100, 200, c.delta);
    std::size_t presses = 0;
    for (const SeenEvent& e : editor.Drain()) {
      if (e.type != ButtonPress) continue;
      ++presses;
      EXPECT_EQ(e.button, c.button);
    }
    EXPECT_EQ(presses, c.presses);
  }

  // A double click is two presses close together; single presses are kept apart.
  window.DoubleClick(50, 60);
  window.Press(MouseButton::Left, 50, 60);
  window.Release(MouseButton::Left, 50, 60);
  std::vector<Time> presses;
  for (const SeenEvent& e : editor.Drain()) {
    if (e.type == ButtonPress) presses.push_back(e.time);
  }
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_LT(presses[1] - presses[0], 100u);
  EXPECT_GT(presses[2] - presses[1], 500u);

  // A right press at another place.
  window.Press(MouseButton::Right, 200, 300);
  window.Release(MouseButton::Right, 200, 300);
  seen = editor.Drain();
  EXPECT_EQ(seen.back().type, ButtonRelease);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2].button, 3u);
  EXPECT_EQ(seen[seen.size() - 2].x, 200);
  EXPECT_EQ(seen[seen.size() - 2].y, 300);
  window.CloseEditor(editor.Effect());
}

}  // namespace
