// The host window on X11: a top-level frame on $DISPLAY whose id goes to
// effEditOpen, an idle pump that sends effEditIdle like a Linux host, input
// synthesised with XTest at the editor's place on the root window, and
// read-back with XGetImage. The connection is the host's own; the editor
// keeps its own and answers the server directly.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "snapshot_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kFrameBackground = 0x808080;
// effEditIdle every 20 ms: what Linux hosts do, between 30 and 60 times a second.
constexpr auto kIdlePeriod = std::chrono::milliseconds(20);
// Presses of one button closer than this are a double click to the editor;
// single presses are kept further apart so that they stay single.
constexpr auto kDoubleClickGap = std::chrono::milliseconds(600);
// Long enough for an editor ticking at 24 per second to see an exposure and repaint.
constexpr std::uint32_t kRepaintMs = 150;
constexpr int kMaxPopupText = 64;
constexpr int kOpenAttempts = 20;

Window Id(void* handle) {
  return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle));
}

void* Handle(Window window) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

// X errors are reported, not fatal: Xlib's default handler would end the
// process for a request on a window that another client just destroyed.
int ReportError(Display* display, XErrorEvent* error) {
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

}  // namespace

struct EditorHostWindow::Native {
  Display* display = nullptr;
  Window frame = 0;
  Window editor = 0;  // the editor's window as the last open left it, until it goes
  Clock::time_point lastPress[2] = {};
  Clock::time_point nextIdle = {};  // kept across pumps: idle calls stay kIdlePeriod apart
};

EditorHostWindow::EditorHostWindow(std::int32_t x, std::int32_t y) {
  Display* display = XOpenDisplay(nullptr);
  // A server resetting after its last client left refuses connections for a moment.
  const char* displayName = XDisplayName(nullptr);
  for (int attempt = 0; !display && displayName && *displayName && attempt < kOpenAttempts; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    display = XOpenDisplay(nullptr);
  }
  if (!display) {
    error_ = displayName && *displayName ? std::string("cannot open the X display ") + displayName
                                         : std::string("no X display: DISPLAY is not set");
    return;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    error_ = "the X server has no XTest extension, which input to the editor goes through";
    XCloseDisplay(display);
    return;
  }
  XSetErrorHandler(ReportError);
  const int screen = DefaultScreen(display);
  const Window frame = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, kFrameMinWidth, kFrameMinHeight,
                                           0, 0, kFrameBackground);
  // Children going away tell the pump to stop idling a closed editor.
  XSelectInput(display, frame, SubstructureNotifyMask);
  XStoreName(display, frame, "Ostrabel host");
  XMapRaised(display, frame);
  XSync(display, False);
  native_ = new Native;
  native_->display = display;
  native_->frame = frame;
  frame_ = Handle(frame);
  Pump(20);
}

EditorHostWindow::~EditorHostWindow() {
  if (!native_) return;
  XDestroyWindow(native_->display, native_->frame);
  XCloseDisplay(native_->display);
  delete native_;
}

bool EditorHostWindow::Available() const {
  return native_ != nullptr;
}

VstIntPtr EditorHostWindow::OpenEditor(AEffect* effect) {
  if (!native_) return 0;
  std::int32_t width = 0, height = 0;
  FrameSizeFor(effect, width, height);
  XResizeWindow(native_->display, native_->frame, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(native_->display, False);
  const VstIntPtr opened = effect->dispatcher(effect, effEditOpen, 0, 0, frame_, 0.0f);
  XSync(native_->display, False);
  native_->editor = opened ? Id(Editor()) : 0;
  effect_ = opened ? effect : nullptr;
  return opened;
}

void EditorHostWindow::CloseEditor(AEffect* effect) {
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
  if (effect == effect_) effect_ = nullptr;
  if (!native_) return;
  // The closed window's notices go now: a window opened next may get its id
  // again, and must not be taken for gone when they arrive.
  XSync(native_->display, False);
  while (XPending(native_->display) > 0) {
    XEvent event;
    XNextEvent(native_->display, &event);
  }
  native_->editor = 0;
}

void EditorHostWindow::Pump(std::uint32_t milliseconds, EditIdle idle) {
  if (!native_) return;
  lastIdle_ = idle;
  Display* display = native_->display;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  Clock::time_point& nextIdle = native_->nextIdle;
  for (;;) {
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // The editor's window went without effEditClose (the instance was
      // destroyed with it open): a host stops idling it.
      if (event.type == DestroyNotify && event.xdestroywindow.window == native_->editor) {
        native_->editor = 0;
        effect_ = nullptr;
      }
    }
    Clock::time_point now = Clock::now();
    if (idle == EditIdle::Sent && effect_ && now >= nextIdle) {
      effect_->dispatcher(effect_, effEditIdle, 0, 0, nullptr, 0.0f);
      nextIdle = now + kIdlePeriod;
      now = Clock::now();
    }
    if (now >= deadline) break;
    Clock::time_point wake = deadline;
    if (idle == EditIdle::Sent && effect_ && nextIdle < wake) wake = nextIdle;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, wait > 0 ? static_cast<int>(wait) + 1 : 0);
  }
}

namespace {

std::vector<EditorHostWindow::ChildWindow> ChildrenOf(Display* display, Window parent) {
  std::vector<EditorHostWindow::ChildWindow> children;
  if (!display || !parent) return children;
  Window root = 0, up = 0, *list = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &list, &count)) return children;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, list[i], &attributes)) continue;  // gone meanwhile
    // The size the window takes in its parent, its border included (the editor has none).
    const int border = 2 * attributes.border_width;
    EditorHostWindow::ChildWindow child{Handle(list[i]), "", "", attributes.width + border, attributes.height + border};
    XClassHint hint{};
    if (XGetClassHint(display, list[i], &hint)) {
      child.className = hint.res_class ? hint.res_class : "";
      if (child.className.empty() && hint.res_name) child.className = hint.res_name;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    char* name = nullptr;
    if (XFetchName(display, list[i], &name) && name) {
      child.title = name;
      XFree(name);
    }
    children.push_back(child);
  }
  if (list) XFree(list);
  return children;
}

// Where a point of a window is on the root window.
bool RootPoint(Display* display, Window window, std::int32_t x, std::int32_t y, int* rootX, int* rootY) {
  Window child = 0;
  return window && XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, rootX, rootY, &child);
}

// The pointer to a point of a window; no move (and no motion event) when it is there already.
void MoveTo(Display* display, Window window, std::int32_t x, std::int32_t y) {
  int rootX = 0, rootY = 0;
  if (!RootPoint(display, window, x, y, &rootX, &rootY)) return;
  Window root = 0, child = 0;
  int pointerX = -1, pointerY = -1, windowX = 0, windowY = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointerX, &pointerY, &windowX, &windowY, &mask);
  if (pointerX == rootX && pointerY == rootY) return;
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
}

void Click(Display* display, unsigned button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
}

void TypeKey(Display* display, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
}

KeySym KeysymOf(char c) {
  switch (c) {
    case '.':
      return XK_period;
    case '-':
      return XK_minus;
    case '+':
      return XK_plus;
    case ' ':
      return XK_space;
    default:
      return static_cast<KeySym>(static_cast<unsigned char>(c));  // Latin-1 keysyms are the characters
  }
}

ScreenPicture ReadBack(Display* display, Window window, std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
  ScreenPicture picture;
  if (!display || !window || width <= 0 || height <= 0) return picture;
  XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.reserve(std::size_t(width) * std::size_t(height));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t r = static_cast<std::uint32_t>((p & image->red_mask) * 255 / image->red_mask);
      const std::uint32_t g = static_cast<std::uint32_t>((p & image->green_mask) * 255 / image->green_mask);
      const std::uint32_t b = static_cast<std::uint32_t>((p & image->blue_mask) * 255 / image->blue_mask);
      picture.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  XDestroyImage(image);
  return picture;
}

}  // namespace

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::Children() const {
  return native_ ? ChildrenOf(native_->display, native_->frame) : std::vector<ChildWindow>{};
}

void* EditorHostWindow::Editor() const {
  const std::vector<ChildWindow> children = Children();
  return children.empty() ? nullptr : children.front().handle;
}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::EditorChildren() const {
  return native_ ? ChildrenOf(native_->display, Id(Editor())) : std::vector<ChildWindow>{};
}

namespace {

unsigned XButton(MouseButton button) {
  return button == MouseButton::Left ? 1 : 3;
}

}  // namespace

void EditorHostWindow::Press(MouseButton button, std::int32_t x, std::int32_t y) {
  if (!native_) return;
  // A single press stays single: the previous one of this button is left far enough behind.
  Clock::time_point& last = native_->lastPress[button == MouseButton::Left ? 0 : 1];
  const auto since = Clock::now() - last;
  if (since < kDoubleClickGap) {
    Pump(static_cast<std::uint32_t>(
             std::chrono::duration_cast<std::chrono::milliseconds>(kDoubleClickGap - since).count() + 1),
         lastIdle_);
  }
  MoveTo(native_->display, Id(Editor()), x, y);
  XTestFakeButtonEvent(native_->display, XButton(button), True, CurrentTime);
  XSync(native_->display, False);
  last = Clock::now();
}

void EditorHostWindow::Release(MouseButton button, std::int32_t x, std::int32_t y) {
  if (!native_) return;
  MoveTo(native_->display, Id(Editor()), x, y);
  XTestFakeButtonEvent(native_->display, XButton(button), False, CurrentTime);
  XSync(native_->display, False);
}

void EditorHostWindow::DragTo(std::int32_t x, std::int32_t y) {
  if (!native_) return;
  MoveTo(native_->display, Id(Editor()), x, y);
  XSync(native_->display, False);
}

void EditorHostWindow::DoubleClick(std::int32_t x, std::int32_t y) {
  if (!native_) return;
  Press(MouseButton::Left, x, y);
  XTestFakeButtonEvent(native_->display, 1, False, CurrentTime);
  Click(native_->display, 1);  // the second press follows at once: well within the double-click time
  XSync(native_->display, False);
  native_->lastPress[0] = Clock::now();
}

void EditorHostWindow::Wheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  if (!native_) return;
  MoveTo(native_->display, Id(Editor()), x, y);
  // One press and release of button 4 (away from the user) or 5 per notch.
  const std::int32_t notches = delta / 120;
  for (std::int32_t i = 0; i < (notches < 0 ? -notches : notches); ++i) Click(native_->display, notches > 0 ? 4 : 5);
  XSync(native_->display, False);
}

void EditorHostWindow::ReplacePopupText(const std::string& text) {
  const std::vector<ChildWindow> popups = EditorChildren();
  if (!native_ || popups.empty()) return;
  // Click into the field (which gives it the keys), clear it and type.
  Display* display = native_->display;
  const Window popup = Id(popups.front().handle);
  MoveTo(display, popup, popups.front().clientWidth / 2, popups.front().clientHeight / 2);
  Click(display, 1);
  native_->lastPress[0] = Clock::now();
  XSync(display, False);
  Pump(kRepaintMs, lastIdle_);
  TypeKey(display, XK_End);
  for (int i = 0; i < kMaxPopupText; ++i) TypeKey(display, XK_BackSpace);
  for (char c : text) TypeKey(display, KeysymOf(c));
  XSync(display, False);
}

void EditorHostWindow::PressEnterInPopup() {
  const std::vector<ChildWindow> popups = EditorChildren();
  if (!native_ || popups.empty()) return;
  // The keys go where the focus is: into the field, as a click into it would put it.
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(native_->display, &focus, &revert);
  if (focus != Id(popups.front().handle)) {
    XSetInputFocus(native_->display, Id(popups.front().handle), RevertToParent, CurrentTime);
    XSync(native_->display, False);
    Pump(kRepaintMs, lastIdle_);
  }
  TypeKey(native_->display, XK_Return);
  XSync(native_->display, False);
}

ScreenPicture EditorHostWindow::CaptureScreen(std::int32_t left, std::int32_t top, std::int32_t width,
                                              std::int32_t height) const {
  return native_ ? ReadBack(native_->display, Id(Editor()), left, top, width, height) : ScreenPicture{};
}

ScreenPicture EditorHostWindow::CaptureScreen() const {
  const std::vector<ChildWindow> children = Children();
  if (children.empty()) return {};
  return CaptureScreen(0, 0, children.front().clientWidth, children.front().clientHeight);
}

ScreenPicture EditorHostWindow::CaptureBacking() {
  const std::vector<ChildWindow> children = Children();
  if (!native_ || children.empty()) return {};
  // Spoil what the server shows (a colour the pedal has nowhere) and ask the
  // editor for all of it again: what comes back is what it holds off screen.
  Display* display = native_->display;
  const Window editor = Id(children.front().handle);
  GC gc = XCreateGC(display, editor, 0, nullptr);
  XSetForeground(display, gc, 0xFF00FF);
  XFillRectangle(display, editor, gc, 0, 0, static_cast<unsigned>(children.front().clientWidth),
                 static_cast<unsigned>(children.front().clientHeight));
  XFreeGC(display, gc);
  XClearArea(display, editor, 0, 0, 0, 0, True);
  Pump(kRepaintMs, lastIdle_);
  return CaptureScreen();
}
