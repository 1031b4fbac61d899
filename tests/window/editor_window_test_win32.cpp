// What only the Windows editor window has: a window class registered once for
// all open editors and gone with the last, and the system's "Edit" control as
// the value-entry field, its window text the parameter's display text.
#include <windows.h>

#include <cstdio>
#include <string>

#include "window_test_support.h"

namespace {

HMODULE PluginModule() {
  const std::string& path = PluginPath();
  const std::size_t slash = path.find_last_of("/\\");
  return GetModuleHandleA(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

bool WindowClassRegistered() {
  WNDCLASSA info{};
  return GetClassInfoA(PluginModule(), "IEffectWndClass", &info) != 0;
}

}  // namespace

::testing::AssertionResult NoEditorWindowLeft() {
  if (!WindowClassRegistered()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "IEffectWndClass is still registered";
}

namespace {

using EditorWindow = EditorWindowTest;

TEST_F(EditorWindow, TwoInstancesShareOneRegistrationOfTheWindowClass) {
  EditorHostWindow second(20, 520);
  auto first = Started();
  auto other = Started();
  ASSERT_EQ(window_.OpenEditor(first->Effect()), 1);
  ASSERT_EQ(second.OpenEditor(other->Effect()), 1);
  Ticks(2);
  const ATOM atomFirst = static_cast<ATOM>(GetClassLongPtrA(static_cast<HWND>(window_.Editor()), GCW_ATOM));
  const ATOM atomOther = static_cast<ATOM>(GetClassLongPtrA(static_cast<HWND>(second.Editor()), GCW_ATOM));
  EXPECT_NE(atomFirst, 0);
  EXPECT_EQ(atomFirst, atomOther);
  window_.CloseEditor(first->Effect());
  EXPECT_TRUE(WindowClassRegistered()) << "closing one editor must keep the other's class";
  second.CloseEditor(other->Effect());
  EXPECT_FALSE(WindowClassRegistered());
}

TEST_F(EditorWindow, ValueEntryIsAnEditControlHoldingTheDisplayText) {
  auto plugin = Started();
  plugin->SetParameter(0, 0.333f);
  ASSERT_EQ(window_.OpenEditor(plugin->Effect()), 1);
  Ticks(2);
  window_.Press(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  window_.Release(MouseButton::Right, kLevelKnob.x, kLevelKnob.y);
  Ticks(2);
  const auto popups = window_.EditorChildren();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(lstrcmpiA(popups[0].className.c_str(), "Edit"), 0) << popups[0].className;
  EXPECT_EQ(popups[0].title, plugin->ParamDisplay(0));
  window_.CloseEditor(plugin->Effect());
}

}  // namespace

namespace {

// Makes the calling thread DPI-aware as a modern host's interface thread is
// (per monitor), or not aware at all as an old host's is; false when it cannot.
// Wine takes every program for aware unless told otherwise.
bool SetDpiAwareness(bool aware) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  using SetThreadContext = HANDLE(WINAPI*)(HANDLE);
  const auto setThread = reinterpret_cast<SetThreadContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_UNAWARE (-1); aware: per monitor, version 2 (-4) or
  // the first (-3), else the system's DPI (-2), whichever this Windows knows.
  if (setThread) {
    if (!aware) return setThread(reinterpret_cast<HANDLE>(-1)) != nullptr;
    for (const INT_PTR context : {-4, -3, -2}) {
      if (setThread(reinterpret_cast<HANDLE>(context))) return true;
    }
    return false;
  }
  return aware ? SetProcessDPIAware() != 0 : true;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Windows scales a host that is not DPI-aware as a whole, so its editor stays
// at its own size; a DPI-aware host's editor takes the DPI of the host's
// window (96 is 100 %), to the nearest of 100, 150 and 200 %. The test
// command runs this with Wine's DPI at 96, 144 and 192.
TEST_F(EditorWindowTest, TheSystemDpiScalesTheEditorOfADpiAwareHostOnly) {
  {
    SCOPED_TRACE("a host that is not DPI-aware");
    ASSERT_TRUE(SetDpiAwareness(false));
    EditorHostWindow unaware(20, 20);
    auto plugin = Started();
    ASSERT_EQ(unaware.OpenEditor(plugin->Effect()), 1);
    Ticks(unaware, 2);
    ASSERT_EQ(unaware.Children().size(), 1u);
    EXPECT_EQ(unaware.Children()[0].clientWidth, 225);
    unaware.CloseEditor(plugin->Effect());
  }
  SCOPED_TRACE("a DPI-aware host");
  ASSERT_TRUE(SetDpiAwareness(true));
  const int dpi = ScreenDpi();
  const int percent = dpi < 120 ? 100 : (dpi < 168 ? 150 : 200);
  std::printf("screen: %d dpi, so %d %%\n", dpi, percent);
  EditorHostWindow aware(20, 20);  // made by the aware thread, as the host's own windows are
  auto plugin = Started();
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, (225 * percent + 50) / 100);
  ASSERT_EQ(aware.OpenEditor(plugin->Effect()), 1);
  Ticks(aware, 3);
  ASSERT_EQ(aware.Children().size(), 1u);
  EXPECT_EQ(aware.Children()[0].clientWidth, (225 * percent + 50) / 100);
  EXPECT_EQ(aware.Children()[0].clientHeight, (333 * percent + 50) / 100);
  const ScreenPicture screen = aware.CaptureScreen();
  EXPECT_TRUE(SamePicture(screen, aware.CaptureBacking()));
  EXPECT_TRUE(SamePicture(screen, ComposePedal(ArtworkFolder(), ValuesOf(*plugin), percent)));
  aware.CloseEditor(plugin->Effect());
}

}  // namespace
