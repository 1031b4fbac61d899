// What only the X11 editor window has: windows another client can find by
// their WM_CLASS anywhere on the display; and the snapshot command on Linux.
#include "window_test_support.h"
// After the test framework: Xlib defines None, Bool and others as macros.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"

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

namespace {

// The picture in a PNG file, opaque; empty when it cannot be read.
ScreenPicture ReadPng(const std::string& path) {
  ScreenPicture picture;
  std::unique_ptr<Bitmap> bitmap(LoadPngFile(path.c_str(), nullptr));
  if (!bitmap) return picture;
  picture.width = bitmap->GetWidth();
  picture.height = bitmap->GetHeight();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(ReadPixel(bitmap.get(), x, y) | 0xFF000000u);
  }
  return picture;
}

TEST(SnapshotCommand, WritesTheComposedPedalEvenWithNoDisplaySet) {
  struct Case {
    const char* settings;
    PedalValues values;  // Level, Drive, Low, Mid, High, Effect
  };
  const Case cases[] = {
      {"", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f}},
      {"Level=0.2 Drive=0.7 High=1 Effect=Off", {0.2f, 0.7f, 0.5f, 0.5f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::string out = ::testing::TempDir() + "ostrabel-snapshot-test.png";
    std::remove(out.c_str());
    // No DISPLAY: the command finds a private virtual screen for itself.
    const std::string command = "env -u DISPLAY '" + HostProgram() + "' snapshot '" + PluginPath() + "' '" + out +
                                "' " + c.settings + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(SamePicture(ReadPng(out), ComposePedal(ArtworkFolder(), c.values)));
    std::remove(out.c_str());
  }
}

}  // namespace

namespace {

// The desktop's resources as xrdb leaves them: the RESOURCE_MANAGER property of the root window.
void SetDesktopResources(const char* resources) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  const Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
  if (resources) {
    XChangeProperty(display, root, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), static_cast<int>(std::strlen(resources)));
  } else {
    XDeleteProperty(display, root, property);
  }
  XSync(display, False);
  XCloseDisplay(display);
}

// With no word from the host or the user, the desktop's Xft.dpi sets the scale
// (96 is 100 %), to the nearest of 100, 150 and 200 %.
TEST_F(EditorWindowTest, TheDesktopsXftDpiSetsTheScale) {
  struct Case {
    const char* resources;
    int width;
  };
  const Case cases[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t144\n", 338}, {"Xft.dpi: 192\n", 450}, {"Xft.dpi:\t110\n", 225}, {nullptr, 225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "no resources");
    SetDesktopResources(c.resources);
    auto plugin = Started();
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, c.width);
    ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
    Ticks(2);
    ASSERT_EQ(window_.Children().size(), 1u);
    EXPECT_EQ(window_.Children()[0].clientWidth, c.width);
    window_.CloseEditor(plugin->Effect());
  }
  SetDesktopResources(nullptr);
}

}  // namespace
