// What the editor window tests share: the plug-in and artwork given on the
// command line, a host window, and the fixture that starts instances in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pedal_composite.h"
#include "snapshot_window.h"
#include "test_host.h"

const std::string& PluginPath();
const std::string& ArtworkFolder();
// The ostrabel-host program, for the cases that run its snapshot command (empty when not given).
const std::string& HostProgram();

// Places on the pedal, in editor coordinates.
struct EditorPoint {
  int x, y;
};
inline constexpr EditorPoint kLevelKnob{31, 131};
inline constexpr EditorPoint kDriveKnob{195, 131};
inline constexpr EditorPoint kAboutArea{57, 55};       // opens the about panel
inline constexpr EditorPoint kSizeChoice100{77, 165};  // on the open panel: the 100 % choice
inline constexpr EditorPoint kFootSwitch{113, 248};
inline constexpr int kLedLeft = 104, kLedTop = 15, kLedSize = 18;

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.Available()) << window_.Error(); }

  static PluginLibrary& Library();

  // An instance opened and started, as a host does before it shows the editor.
  std::unique_ptr<PluginInstance> Started();
  // Runs the message loop over this many repaint ticks (41 ms each), with room
  // to spare, sending effEditIdle as idle_ says.
  void Ticks(EditorHostWindow& window, int count);
  void Ticks(int count) { Ticks(window_, count); }
  // A right click on a control, as a user opens its value entry, and the ticks that show the field.
  void RightClick(EditorPoint at) {
    window_.Press(MouseButton::Right, at.x, at.y);
    window_.Release(MouseButton::Right, at.x, at.y);
    Ticks(2);
  }
  PedalValues ValuesOf(PluginInstance& plugin) const;
  // Host calls made since mark, of these opcodes only.
  std::vector<HostCall> CallsSince(std::size_t mark, std::initializer_list<VstInt32> opcodes) const;

  TestHost host_;
  EditorHostWindow window_;
  EditIdle idle_ = EditIdle::Sent;
};

// Each window system's own side of the shared cases
// (editor_window_test_win32.cpp, editor_window_test_x11.cpp):
// nothing of any editor window is left (Win32: its class is unregistered; X11:
// no window of its class anywhere on the display).
::testing::AssertionResult NoEditorWindowLeft();

// Equal pictures, or where and how they first differ.
::testing::AssertionResult SamePicture(const ScreenPicture& actual, const ScreenPicture& expected);
