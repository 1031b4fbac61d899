// The pedal's editor in-process in a Linux host's X11 window, for what the
// shared window cases (tests/window) cannot reach from outside the plug-in:
// the window's own thread against a host's threads (these cases also run under
// ThreadSanitizer), typing into the value-entry field through the server, a
// list parameter's field, and the system services.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "control.h"
#include "core/parameter.h"
#include "graphics_window.h"
#include "pedal_composite.h"
#include "vst/effect_vst.h"
#include "vst/plugin_factory.h"
#include "x11_test_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWidth = 225, kHeight = 333;
constexpr int kLevelX = 31, kLevelY = 131;
constexpr int kSwitchX = 113, kSwitchY = 248;
constexpr std::uint32_t kLeft = 1, kRight = 3, kWheelUp = 4;

// The host's side of the calls: the editor makes them from the host's thread or its own.
struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
};
std::mutex gCallsMutex;
std::vector<HostCall> gCalls;

VstIntPtr VSTCALLBACK RecordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
  if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) {
    std::lock_guard<std::mutex> lock(gCallsMutex);
    gCalls.push_back({opcode, index});
  }
  return opcode == audioMasterVersion ? 2400 : 0;
}

std::size_t CallMark() {
  std::lock_guard<std::mutex> lock(gCallsMutex);
  return gCalls.size();
}

std::vector<VstInt32> EditCallsSince(std::size_t mark, VstInt32 index) {
  std::lock_guard<std::mutex> lock(gCallsMutex);
  std::vector<VstInt32> opcodes;
  for (std::size_t i = mark; i < gCalls.size(); ++i) {
    if (gCalls[i].index == index) opcodes.push_back(gCalls[i].opcode);
  }
  return opcodes;
}

// One plug-in instance and the host window its editor opens in.
class HostedPedal {
 public:
  explicit HostedPedal(X11TestHost& host) : host_(host), plug_(CreateEffectInstance(RecordingHost)) {
    Dispatch(effOpen);
    parent_ = host.MakeParent();
  }
  ~HostedPedal() { Dispatch(effClose); }
  HostedPedal(const HostedPedal&) = delete;
  HostedPedal& operator=(const HostedPedal&) = delete;

  VstIntPtr Dispatch(VstInt32 opcode, void* ptr = nullptr) {
    return effect()->dispatcher(effect(), opcode, 0, 0, ptr, 0.0f);
  }
  bool Open() { return Dispatch(effEditOpen, X11TestHost::AsPointer(parent_)) != 0; }
  void Close() { Dispatch(effEditClose); }
  void Idle() { Dispatch(effEditIdle); }
  float Get(int index) { return effect()->getParameter(effect(), index); }
  void Set(int index, float value) { effect()->setParameter(effect(), index, value); }
  PedalValues Values() {
    PedalValues values{};
    for (int i = 0; i < 6; ++i) values[i] = Get(i);
    return values;
  }
  std::uintptr_t Parent() const { return parent_; }
  // The editor's window: the parent's one child.
  std::uintptr_t Editor() {
    const std::vector<X11TestWindow> children = host_.Children(parent_);
    return children.size() == 1 ? children[0].id : 0;
  }
  IGraphicsWindow& Window() { return *dynamic_cast<IGraphicsWindow*>(plug_->Editor()); }
  // In a turn of the window's on this thread, as a host call would: the window's own thread may be painting.
  template <typename Result>
  Result Locked(const std::function<Result()>& read) {
    IGraphicsWindow::Turn turn(Window(), IGraphicsWindow::TurnThread::Host);
    return read();
  }
  std::vector<std::uint32_t> Backing() {
    return Locked<std::vector<std::uint32_t>>([this] {
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) pixels.push_back(ReadPixel(Window().Backing(), x, y) & 0xFFFFFF);
      }
      return pixels;
    });
  }
  std::vector<std::uint32_t> Shown() { return host_.ReadBack(Editor(), kWidth, kHeight); }
  static std::vector<std::uint32_t> Composite(const PedalValues& values) {
    const ScreenPicture picture = ComposePedal(OSTRABEL_IMG_DIR, values);
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t p : picture.pixels) pixels.push_back(p & 0xFFFFFF);
    return pixels;
  }

 private:
  AEffect* effect() { return plug_->Effect(); }

  X11TestHost& host_;
  IEffectVST* plug_;
  std::uintptr_t parent_ = 0;
};

// Waits up to two seconds for the condition, calling effEditIdle at about 60 Hz when asked to.
bool WaitFor(const std::function<bool()>& done, HostedPedal* idling = nullptr) {
  const auto deadline = Clock::now() + milliseconds(2000);
  while (Clock::now() < deadline) {
    if (done()) return true;
    if (idling) idling->Idle();
    std::this_thread::sleep_for(milliseconds(16));
  }
  return done();
}

void Pause(int ms) {
  std::this_thread::sleep_for(milliseconds(ms));
}

class EditorWindowX11 : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.Ready()) << "no X server (the test command runs these under Xvfb)"; }
  X11TestHost host_;
};

TEST_F(EditorWindowX11, ValueEntryTypedIntoCommitsOnEnterAndEscapeCancels) {
  HostedPedal pedal(host_);
  ASSERT_TRUE(pedal.Open());
  const std::uintptr_t editor = pedal.Editor();
  IGraphicsWindow& window = pedal.Window();
  auto popupText = [&] {
    return pedal.Locked<std::string>([&] {
      char text[32];
      window.ReadValueEntryText(text, sizeof text);
      return std::string(text);
    });
  };
  auto popups = [&] { return host_.Children(editor); };
  // A click gives the field the keyboard once the window has taken it: a user types after that.
  auto clickInto = [&](std::uintptr_t field) {
    host_.Click(field, 10, 10, kLeft);
    return WaitFor([&] { return pedal.Locked<bool>([&] { return window.ValueEntryStatus() == ValueEntryFocused; }); });
  };

  host_.Click(editor, kLevelX, kLevelY, kRight);
  ASSERT_TRUE(WaitFor([&] { return popups().size() == 1; }));
  const X11TestWindow field = popups()[0];
  EXPECT_EQ((std::vector<int>{field.x, field.y, field.width + 2, field.height + 2}), (std::vector<int>{6, 106, 50, 50}))
      << "the knob's own square, border included";
  EXPECT_EQ(popupText(), "0.500");
  // Until it is clicked into, the field follows the value the host sets.
  pedal.Set(0, 0.7f);
  EXPECT_TRUE(WaitFor([&] { return popupText() == "0.700"; }));

  // Clicked into, typed over, Enter: committed on the next tick, and the host told.
  Pause(100);  // the right press's own release, which ends its gesture
  const std::size_t mark = CallMark();
  ASSERT_TRUE(clickInto(field.id));
  for (int i = 0; i < 5; ++i) host_.Key(0xff08);  // backspace
  host_.Type("0.25");
  EXPECT_TRUE(WaitFor([&] { return popupText() == "0.25"; }));
  // Clicks in the editor leave a field being typed into alone.
  host_.Click(editor, kSwitchX, kSwitchY, kLeft);
  host_.Key(0xff0d);  // return
  EXPECT_TRUE(WaitFor([&] { return popups().empty(); }));
  EXPECT_EQ(pedal.Get(0), 0.25f);
  EXPECT_EQ(pedal.Get(5), 1.0f);
  EXPECT_EQ(EditCallsSince(mark, 0),
            (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));

  // Escape in the field cancels: nothing changes.
  Pause(600);
  host_.Click(editor, kLevelX, kLevelY, kRight);
  ASSERT_TRUE(WaitFor([&] { return popups().size() == 1; }));
  ASSERT_TRUE(clickInto(popups()[0].id));
  const std::size_t cancelMark = CallMark();
  host_.Type("9");
  host_.Key(0xff1b);  // escape
  EXPECT_TRUE(WaitFor([&] { return popups().empty(); }));
  EXPECT_EQ(pedal.Get(0), 0.25f);
  EXPECT_TRUE(EditCallsSince(cancelMark, 0).empty()) << "a cancelled entry tells the host nothing";
  EXPECT_TRUE(WaitFor([&] { return pedal.Shown() == HostedPedal::Composite(pedal.Values()); }));
}

TEST_F(EditorWindowX11, AListParameterGetsAFieldSteppedThroughItsTexts) {
  HostedPedal pedal(host_);
  ASSERT_TRUE(pedal.Open());
  const std::uintptr_t editor = pedal.Editor();
  IGraphicsWindow& window = pedal.Window();
  // No control of the pedal asks for it; the Effect toggle stands in for one that would.
  pedal.Locked<bool>([&] {
    for (std::int32_t i = 0; i < window.NumControls(); ++i) {
      if (window.ControlAt(i)->ParamIndex() == 5) window.ShowValueEntry(window.ControlAt(i), window.Plug()->ParamAt(5));
    }
    return true;
  });
  ASSERT_EQ(host_.Children(editor).size(), 1u);
  const X11TestWindow field = host_.Children(editor)[0];
  EXPECT_EQ(field.height + 2, 18) << "one line";
  auto text = [&] {
    return pedal.Locked<std::string>([&] {
      char out[32];
      window.ReadValueEntryText(out, sizeof out);
      return std::string(out);
    });
  };
  EXPECT_EQ(text(), "On");
  host_.Click(field.id, 5, 5, kLeft);
  ASSERT_TRUE(
      WaitFor([&] { return pedal.Locked<bool>([&] { return window.ValueEntryStatus() == ValueEntryFocused; }); }));
  const std::size_t mark = CallMark();
  host_.Key(0xff54);  // down
  EXPECT_TRUE(WaitFor([&] { return text() == "Off"; }));
  host_.Key(0xff54);  // and round again
  EXPECT_TRUE(WaitFor([&] { return text() == "On"; }));
  host_.Key(0xff52);  // up
  EXPECT_TRUE(WaitFor([&] { return text() == "Off"; }));
  host_.Key(0xff0d);
  EXPECT_TRUE(WaitFor([&] { return host_.Children(editor).empty(); }));
  EXPECT_EQ(pedal.Get(5), 0.0f);
  EXPECT_EQ(EditCallsSince(mark, 5),
            (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
}

// What the window system offers the plug-in, answered plainly where Linux has no dialog.
TEST_F(EditorWindowX11, SystemServicesAnswerPlainlyWhereLinuxHasNoDialog) {
  HostedPedal pedal(host_);
  ASSERT_TRUE(pedal.Open());
  IGraphicsWindow& window = pedal.Window();
  pedal.Locked<bool>([&] {
    char host[4096] = "junk", plugin[4096] = "junk";
    window.HostFolder(host, sizeof host);
    window.PluginFolder(plugin, sizeof plugin);
    // This test program is the host, and holds the plug-in's code too.
    EXPECT_EQ(host[0], '/');
    EXPECT_EQ(host[std::strlen(host) - 1], '/');
    EXPECT_STREQ(plugin, host);

    char file[256] = "junk";
    window.AskForFile(file, sizeof file, 0, "/tmp");
    EXPECT_STREQ(file, "") << "no file dialog: nothing chosen";
    IColour colour{255, 1, 2, 3};
    EXPECT_FALSE(window.AskForColour(colour, "Colour"));
    EXPECT_TRUE(colour == (IColour{255, 1, 2, 3}));
    EXPECT_FALSE(window.OpenLink("https://example.invalid/", "Link", "Open it?", "Failed"))
        << "a link that needs a yes is not opened without asking";
    return true;
  });
}

TEST_F(EditorWindowX11, TwoInstancesCloseReopenAndAnInstanceGoneWithItsEditorOpen) {
  auto first = std::make_unique<HostedPedal>(host_);
  HostedPedal second(host_);
  ASSERT_TRUE(first->Open());
  ASSERT_TRUE(second.Open());
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 2);
  ASSERT_NE(first->Editor(), 0u);
  ASSERT_NE(second.Editor(), 0u);
  EXPECT_NE(first->Editor(), second.Editor());
  const std::vector<X11TestWindow> opened = host_.Children(first->Parent());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ((std::vector<int>{opened[0].x, opened[0].y}), (std::vector<int>{0, 0})) << "at the host window's corner";

  second.Close();
  EXPECT_TRUE(host_.Children(second.Parent()).empty());
  ASSERT_TRUE(second.Open());
  host_.MoveWindow(second.Editor(), 10, 20);
  ASSERT_TRUE(second.Open());  // opened again while open: still one window, where it was
  const std::vector<X11TestWindow> reopened = host_.Children(second.Parent());
  ASSERT_EQ(reopened.size(), 1u);
  EXPECT_EQ((std::vector<int>{reopened[0].x, reopened[0].y, reopened[0].width, reopened[0].height}),
            (std::vector<int>{10, 20, kWidth, kHeight}));
  EXPECT_TRUE(WaitFor([&] { return second.Shown() == HostedPedal::Composite(second.Values()); }));

  const std::uintptr_t firstParent = first->Parent();
  first.reset();  // effClose with the editor open
  EXPECT_TRUE(host_.Children(firstParent).empty());
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 1);
}

// The count of open windows is shared by every instance: one window goes on
// its own thread (its host window destroyed, no idle calls) while another
// instance's editor opens and closes on the host's thread.
TEST_F(EditorWindowX11, OneWindowGoesOnItsOwnThreadWhileAnotherOpensAndCloses) {
  for (int round = 0; round < 6; ++round) {
    HostedPedal doomed(host_);
    HostedPedal other(host_);
    ASSERT_TRUE(doomed.Open());
    host_.DestroyWindow(doomed.Parent());  // the window's own thread hears of it
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(other.Open());
      Pause(round * 3 % 10);
      other.Close();
    }
    EXPECT_TRUE(WaitFor([] { return IGraphicsWindow::OpenWindowCount() == 0; }));
    doomed.Idle();   // harmless, as a host that has not noticed may still send it
    doomed.Close();  // and so is this
  }
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 0);
}

// Ticks in one second, and how many of them came inside the host's idle calls.
struct TickCounts {
  std::uint32_t total = 0;
  std::uint32_t inIdle = 0;
};

TickCounts CountTicks(HostedPedal& pedal, bool hostIdles) {
  TickCounts counts;
  const std::uint32_t start = pedal.Window().TickCount();
  const auto end = Clock::now() + milliseconds(1000);
  while (Clock::now() < end) {
    if (hostIdles) {
      const std::uint32_t before = pedal.Window().TickCount();
      pedal.Idle();
      counts.inIdle += pedal.Window().TickCount() - before;
    }
    Pause(16);
  }
  counts.total = pedal.Window().TickCount() - start;
  return counts;
}

TEST_F(EditorWindowX11, TicksAtTheFrameRateWithAndWithoutIdleCalls) {
  HostedPedal pedal(host_);
  ASSERT_TRUE(pedal.Open());
  Pause(200);
  const TickCounts alone = CountTicks(pedal, false);
  const TickCounts idled = CountTicks(pedal, true);
  std::printf("ticks in one second: %u without effEditIdle; %u with it at about 60 Hz, %u of them in its calls\n",
              alone.total, idled.total, idled.inIdle);
  // 24 frames a second, give or take a busy machine.
  EXPECT_GE(alone.total, 16u);
  EXPECT_LE(alone.total, 26u);
  EXPECT_GE(idled.total, 16u);
  EXPECT_LE(idled.total, 26u);
  EXPECT_GE(idled.inIdle, idled.total - 2) << "a host that idles gets the ticks on its own thread";
}

TEST_F(EditorWindowX11, ClosingWhileTheWindowsThreadWorksAndAudioRuns) {
  HostedPedal pedal(host_);
  std::atomic<bool> running{true};
  // Another host thread sets values all the time, as automation would.
  std::thread automation([&] {
    for (int i = 0; running.load(); ++i) {
      pedal.Set(1, static_cast<float>(i % 100) / 100.0f);
      std::this_thread::sleep_for(milliseconds(1));
    }
  });
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(pedal.Open());
    const std::uintptr_t editor = pedal.Editor();
    host_.MoveTo(editor, kLevelX, kLevelY);
    host_.Button(kWheelUp, true);
    host_.Button(kWheelUp, false);
    Pause(round * 7 % 50);
    if (round % 2) pedal.Idle();
    pedal.Close();
    EXPECT_TRUE(host_.Children(pedal.Parent()).empty());
  }
  running.store(false);
  automation.join();
  EXPECT_EQ(IGraphicsWindow::OpenWindowCount(), 0);
}

}  // namespace
