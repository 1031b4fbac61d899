// The X11 child window against a real X server (Xvfb in the test command):
// one 225 x 333 child of the host's window, what the server shows read back
// with XGetImage, input synthesised with XTest.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None, Bool and others as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bitmap.h"
#include "x11_child_window.h"

namespace {

// Every test opens the child at this size, and ReadBack reads exactly this area. A successful read
// therefore holds 225 x 333 = 74925 pixels, which is what the size assertions check.
constexpr std::int32_t kWidth = 225;
constexpr std::int32_t kHeight = 333;

// A host: its own connection and a top-level window to parent the editor.
class X11Host : public ::testing::Test {
 protected:
  // XOpenDisplay(nullptr) connects to the server named by DISPLAY. If that fails, the assertion
  // ends the test, and TearDown then finds display_ still null.
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server (the test command runs these under Xvfb)";
    // The parent sits at the root's origin, so root, parent and child coordinates coincide. The
    // XTest motion in the input test relies on this.
    parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 400, 0, 0, 0);
    // XSync makes the server create and map the parent before any test opens a child against it.
    XMapRaised(display_, parent_);
    XSync(display_, False);
  }
  void TearDown() override {
    if (!display_) return;
    // Destroying the parent also destroys any child a test left open.
    XDestroyWindow(display_, parent_);
    XCloseDisplay(display_);
  }

  // Lists the direct children of a window. If XQueryTree fails, children stays null and count
  // stays 0, so the result is empty. The server-allocated array is freed after copying.
  std::vector<Window> Children(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, window, &root, &parent, &children, &count);
    std::vector<Window> result(children, children + count);
    if (children) XFree(children);
    return result;
  }

  // The window's pixels as the server shows them, 0x00RRGGBB.
  std::vector<PixelWord> ReadBack(std::uintptr_t window) {
    XImage* image = XGetImage(display_, static_cast<Window>(window), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    std::vector<PixelWord> pixels;
    // XGetImage returns null when the window cannot be read, for example once it is destroyed. The
    // empty result then fails the callers' size checks.
    if (!image) return pixels;
    for (int y = 0; y < kHeight; ++y) {
      // Masking keeps only the low 24 bits, so the comparison ignores whatever the server puts
      // above the colour. The push order is row-major, matching the y * kWidth + x indexing in the
      // tests.
      for (int x = 0; x < kWidth; ++x) pixels.push_back(static_cast<PixelWord>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
  }

  // Events of the window, waiting up to a second for at least `count`.
  static std::vector<X11WindowEvent> Collect(X11ChildWindow& window, std::size_t count) {
    std::vector<X11WindowEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The loop polls without blocking and sleeps 2 ms when the queue is empty. Asking for more
    // events than will come, such as 100, simply drains the queue for the full second.
    while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
      X11WindowEvent e;
      if (window.NextEvent(&e)) {
        // Exposures are dropped, so the counts and indices that tests expect cover only input and
        // destruction events.
        if (e.type != X11WindowEvent::Type::Exposure) events.push_back(e);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    return events;
  }

  Display* display_ = nullptr;
  Window parent_ = 0;
};

// A picture with a different colour in every pixel, alpha varied too.
void Paint(SystemBitmap& bitmap) {
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    // Rows are addressed by the bitmap's row stride, which can be wider than its width, not by x *
    // width.
    PixelWord* row = bitmap.GetPixels() + static_cast<std::ptrdiff_t>(y) * bitmap.GetRowStride();
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) row[x] = MakePixelWord(x * 7 + y, x, y, (x * y) & 0xFF);
  }
}

TEST_F(X11Host, OpensOneChildOfTheRequestedSizeAndClosesIt) {
  X11ChildWindow window;
  // A parent of 0 is refused (see RefusesNoParent), so this succeeding also requires a real
  // parent.
  ASSERT_TRUE(window.Open(parent_, kWidth, kHeight));
  const std::vector<Window> children = Children(parent_);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0], window.Handle());
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display_, children[0], &attributes));
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);
  // IsViewable needs both the child and its parent mapped, which SetUp's XMapRaised provides.
  EXPECT_EQ(attributes.map_state, IsViewable);

  window.Close();
  // A second Close on a closed window must do nothing and must not touch the parent's children.
  window.Close();  // harmless
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(Children(parent_).empty());
  ASSERT_TRUE(window.Open(parent_, kWidth, kHeight));  // and again
  EXPECT_EQ(Children(parent_).size(), 1u);
}

TEST_F(X11Host, RefusesNoParent) {
  X11ChildWindow window;
  EXPECT_FALSE(window.Open(0, kWidth, kHeight));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(window.Handle(), 0u);
}

// Comparison ignores the top byte of each bitmap pixel, because ReadBack carries only 24 bits.
TEST_F(X11Host, ShowsTheBitmapPixelForPixel) {
  SystemBitmap bitmap(kWidth, kHeight);
  Paint(bitmap);
  X11ChildWindow window;
  ASSERT_TRUE(window.Open(parent_, kWidth, kHeight));
  ASSERT_TRUE(window.Present(bitmap, 0, 0, kWidth, kHeight));
  const std::vector<PixelWord> shown = ReadBack(window.Handle());
  ASSERT_EQ(shown.size(), std::size_t(kWidth * kHeight));
  // Mismatches are counted rather than asserted per pixel, so a bad frame gives one failure
  // instead of up to 74925.
  std::size_t wrong = 0;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) wrong += shown[y * kWidth + x] != (ReadPixel(&bitmap, x, y) & 0xFFFFFF);
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(X11Host, PresentsOnlyTheAreaAskedFor) {
  SystemBitmap black(kWidth, kHeight), picture(kWidth, kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    std::fill_n(black.GetPixels() + static_cast<std::ptrdiff_t>(y) * black.GetRowStride(), kWidth, PixelWord(0));
  }
  Paint(picture);
  X11ChildWindow window;
  ASSERT_TRUE(window.Open(parent_, kWidth, kHeight));
  // The whole window is first presented black, so any pixel outside the later area must read back
  // 0.
  ASSERT_TRUE(window.Present(black, 0, 0, kWidth, kHeight));
  // An area hanging over the right edge is clipped to the window.
  ASSERT_TRUE(window.Present(picture, 200, 10, 100, 20));
  // An area that starts at x = 225 leaves nothing to draw, so Present returns false and the pixels
  // stay as they were.
  EXPECT_FALSE(window.Present(picture, kWidth, 0, 10, 10));  // wholly outside
  const std::vector<PixelWord> shown = ReadBack(window.Handle());
  ASSERT_EQ(shown.size(), std::size_t(kWidth * kHeight));
  std::size_t wrong = 0;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      // The requested area x 200..299, y 10..29 is clipped at the window's right edge. Only
      // columns 200..224, 25 of them, change.
      const bool inside = x >= 200 && y >= 10 && y < 30;
      wrong += shown[y * kWidth + x] != (inside ? ReadPixel(&picture, x, y) & 0xFFFFFF : 0);
    }
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(X11Host, ReportsPressesMotionWheelAndKeys) {
  int eventBase, errorBase, major, minor;
  // The fake input below needs the XTest extension on the server.
  ASSERT_TRUE(XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor));
  X11ChildWindow window;
  ASSERT_TRUE(window.Open(parent_, kWidth, kHeight));
  // The pointer is warped to (50, 60) inside the child, so the first press is reported there.
  XWarpPointer(display_, None, window.Handle(), 0, 0, 0, 0, 50, 60);
  XSync(display_, False);
  // The motion from the warp and the first exposure are drained before anything is counted.
  Collect(window, 100);  // drain the warp's motion and the exposure
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  // Screen -1 means the pointer's current screen. With the parent and child both at the origin,
  // root (55, 40) is child (55, 40).
  XTestFakeMotionEvent(display_, -1, 55, 40, CurrentTime);  // the parent sits at the root's corner
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  // Button 4 is X's wheel-up button, so the wheel arrives as a press and release of button 4.
  XTestFakeButtonEvent(display_, 4, True, CurrentTime);
  XTestFakeButtonEvent(display_, 4, False, CurrentTime);
  // The press gave the window the focus, so keys reach it.
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, 0xff52), True, CurrentTime);  // up
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, 0xff52), False, CurrentTime);
  XSync(display_, False);

  const std::vector<X11WindowEvent> events = Collect(window, 6);
  ASSERT_EQ(events.size(), 6u);
  using Type = X11WindowEvent::Type;
  EXPECT_EQ(events[0].type, Type::Press);
  EXPECT_EQ(events[0].button, 1u);
  EXPECT_EQ(events[0].x, 50);
  EXPECT_EQ(events[0].y, 60);
  EXPECT_EQ(events[1].type, Type::Motion);
  EXPECT_EQ(events[1].x, 55);
  EXPECT_EQ(events[1].y, 40);
  // Button 1 is still held during the motion, so the event's state carries Button1Mask.
  EXPECT_NE(events[1].state & Button1Mask, 0u);  // dragging
  EXPECT_EQ(events[2].type, Type::Release);
  EXPECT_EQ(events[3].type, Type::Press);
  EXPECT_EQ(events[3].button, 4u);
  EXPECT_EQ(events[4].type, Type::Release);
  EXPECT_EQ(events[5].type, Type::Key);
  EXPECT_EQ(events[5].keysym, 0xff52u);
}

TEST_F(X11Host, TwoWindowsAtOnceEachGetTheirOwnEvents) {
  X11ChildWindow first, second;
  ASSERT_TRUE(first.Open(parent_, kWidth, kHeight));
  Window otherParent = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 400, 0, 0, 0);
  // The second parent covers the same screen area on top of the first, so the warp below lands in
  // the second child.
  XMapRaised(display_, otherParent);  // now on top of the first parent
  XSync(display_, False);
  ASSERT_TRUE(second.Open(otherParent, kWidth, kHeight));
  EXPECT_NE(first.Handle(), second.Handle());
  Collect(first, 100);
  Collect(second, 100);
  XWarpPointer(display_, None, second.Handle(), 0, 0, 0, 0, 5, 5);
  XTestFakeButtonEvent(display_, 3, True, CurrentTime);
  XTestFakeButtonEvent(display_, 3, False, CurrentTime);
  XSync(display_, False);
  const std::vector<X11WindowEvent> events = Collect(second, 3);
  // Events are checked from the end. The warp's motion may or may not come first, so the press is
  // the second-to-last event.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].type, X11WindowEvent::Type::Press);
  EXPECT_EQ(events[events.size() - 2].button, 3u);
  // Collect waits the full second here, proving no event leaked into the first window.
  EXPECT_TRUE(Collect(first, 1).empty());
  second.Close();
  XDestroyWindow(display_, otherParent);
  // Only the first child is left under parent_ after the second window and its parent are gone.
  EXPECT_EQ(Children(parent_).size(), 1u);
}

TEST_F(X11Host, ParentDestroyedFirstLeavesAHarmlessClose) {
  Window host = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 300, 400, 0, 0, 0);
  XMapWindow(display_, host);
  XSync(display_, False);
  X11ChildWindow window;
  ASSERT_TRUE(window.Open(host, kWidth, kHeight));
  // Destroying the host destroys the child with it. The wrapper must then notice this without its
  // own Close.
  XDestroyWindow(display_, host);
  XSync(display_, False);
  bool destroyed = false;
  for (const X11WindowEvent& e : Collect(window, 100)) destroyed |= e.type == X11WindowEvent::Type::Destroyed;
  EXPECT_TRUE(destroyed);
  SystemBitmap bitmap(kWidth, kHeight);
  // Presenting to a child the server has destroyed fails instead of drawing.
  EXPECT_FALSE(window.Present(bitmap, 0, 0, kWidth, kHeight));
  window.Close();
  EXPECT_FALSE(window.IsOpen());
}

}  // namespace
