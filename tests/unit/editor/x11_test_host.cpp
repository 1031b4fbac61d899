/*
 * Drives a real X server for editor tests: its own display connection, top-level parents tracked
 * for cleanup, the window tree and pixels read back, and pointer and key input faked through
 * XTest. Each request that changes the server ends in XSync, so the server has handled it by the
 * time the call returns. The error handler set at construction drops X errors, so reads about
 * vanished windows leave their defaults.
 */
#include "x11_test_host.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace {

// The editor's windows come and go while the test looks at them (a popup
// closing between listing the children and reading one): a window gone in
// between is no error of the test's.
int IgnoreVanishedWindows(Display*, XErrorEvent*) {
  // Every error, of any code, is dropped this way, not only those for vanished windows.
  return 0;
}

}  // namespace

X11TestHost::X11TestHost() : display_(XOpenDisplay(nullptr)) {
  // Installed even when XOpenDisplay failed; the other methods expect Ready() to be true.
  XSetErrorHandler(IgnoreVanishedWindows);
}

X11TestHost::~X11TestHost() {
  if (!display_) return;
  // Windows already passed to DestroyWindow have left windows_, so none is destroyed twice.
  for (std::uintptr_t w : windows_) XDestroyWindow(display_, static_cast<Window>(w));
  XCloseDisplay(display_);
}

std::uintptr_t X11TestHost::MakeParent(std::int32_t x, std::int32_t y) {
  const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, 400, 400, 0, 0, 0x202020);
  XMapRaised(display_, window);
  XSync(display_, False);
  windows_.push_back(window);
  return window;
}

void X11TestHost::DestroyWindow(std::uintptr_t window) {
  XDestroyWindow(display_, static_cast<Window>(window));
  XSync(display_, False);
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void X11TestHost::MoveWindow(std::uintptr_t window, std::int32_t x, std::int32_t y) {
  XMoveWindow(display_, static_cast<Window>(window), x, y);
  XSync(display_, False);
}

std::vector<X11TestWindow> X11TestHost::Children(std::uintptr_t window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<X11TestWindow> result;
  if (!XQueryTree(display_, static_cast<Window>(window), &root, &parent, &children, &count)) return result;
  for (unsigned i = 0; i < count; ++i) {
    X11TestWindow child;
    child.id = children[i];
    char* name = nullptr;
    // If the child vanishes between these reads, the fields not yet read keep their defaults and
    // the child is still listed.
    if (XFetchName(display_, children[i], &name) && name) {
      child.title = name;
      XFree(name);
    }
    XClassHint hint{};
    if (XGetClassHint(display_, children[i], &hint)) {
      if (hint.res_class) child.className = hint.res_class;
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes)) {
      child.x = attributes.x;
      child.y = attributes.y;
      child.width = attributes.width;
      child.height = attributes.height;
    }
    result.push_back(child);
  }
  if (children) XFree(children);
  return result;
}

std::vector<std::uint32_t> X11TestHost::ReadBack(std::uintptr_t window, std::int32_t width, std::int32_t height) {
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(display_, static_cast<Window>(window), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < height; ++y) {
    // Row-major: with width 10, the pixel at x 3, y 1 lands at index 13. A failed XGetImage leaves
    // the vector empty.
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return pixels;
}

void X11TestHost::MoveTo(std::uintptr_t window, std::int32_t x, std::int32_t y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // Window coordinates become root ones, as XTest wants them: for a top-level window at 100,50,
  // point 10,10 becomes 110,60.
  XTranslateCoordinates(display_, static_cast<Window>(window), DefaultRootWindow(display_), x, y, &rootX, &rootY,
                        &child);
  XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
  XSync(display_, False);
}

void X11TestHost::Button(std::uint32_t button, bool down) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void X11TestHost::Click(std::uintptr_t window, std::int32_t x, std::int32_t y, std::uint32_t button) {
  MoveTo(window, x, y);
  Button(button, true);
  Button(button, false);
}

void X11TestHost::Key(std::uint32_t keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) return;
  // Shifted when the key's plain symbol is not the one asked for.
  const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
  const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  // For 'A' the key found is the one whose plain symbol is 'a', so Shift is pressed before the key
  // and released after it.
  if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  XSync(display_, False);
}

void X11TestHost::Type(const char* text) {
  // Each byte is taken as a keysym; printable ASCII equals its Latin-1 keysym, so "Ab" sends
  // Key(0x41) then Key(0x62).
  for (; *text; ++text) Key(static_cast<unsigned char>(*text));
}

void X11TestHost::Sync() {
  XSync(display_, False);
}
