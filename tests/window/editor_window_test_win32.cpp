// What only the Windows editor window has: a window class registered once for
// all open editors and gone with the last, and the system's "Edit" control as
// the value-entry field, its window text the parameter's display text.
#include <windows.h>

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
