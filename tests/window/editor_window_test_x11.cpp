// What only the X11 editor window has: windows another client can find by
// their WM_CLASS anywhere on the display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

// Windows of this class anywhere under window, window included.
std::size_t CountWindowsOfClass(Display* display, Window window, const char* className) {
  std::size_t count = 0;
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint)) {
    count += (hint.res_class && std::strcmp(hint.res_class, className) == 0) ||
             (hint.res_name && std::strcmp(hint.res_name, className) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; ++i) count += CountWindowsOfClass(display, children[i], className);
    if (children) XFree(children);
  }
  return count;
}

}  // namespace

::testing::AssertionResult NoEditorWindowLeft() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return ::testing::AssertionFailure() << "no X display";
  const std::size_t left = CountWindowsOfClass(display, DefaultRootWindow(display), "IEffectWndClass");
  XCloseDisplay(display);
  if (left == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << left << " window(s) of class IEffectWndClass still on the display";
}
