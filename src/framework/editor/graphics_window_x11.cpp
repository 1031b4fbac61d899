// The editor window on X11: a child of the Linux host's window, with its own
// display connection, the backing bitmap put on the screen, X input turned
// into the surface's input as the Win32 window does it, and the value-entry
// popup as a text field drawn by the window itself.
//
// Ticks: Linux hosts call effEditIdle from their user-interface thread, and
// the window takes its input and ticks there, at most at the frame rate. For
// hosts that call it seldom or never, a small thread per open window waits on
// the connection and the frame period and does the same work itself, in a
// turn on the window's own thread: it only tries the window's lock, so a host
// closing the editor (lock held, thread joined) never waits for a thread that
// waits for it.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "core/effect_base.h"
#include "core/parameter.h"
#include "graphics_window.h"
#include "value_entry_typing.h"
#include "window_input.h"
#include "window_paths.h"
#include "x11_child_window.h"
#include "x11_input.h"

extern char** environ;

namespace {

constexpr char kWindowClassName[] = "IEffectWndClass";
constexpr char kWindowTitle[] = "IEffect";
constexpr std::int32_t kListFieldHeight = 18;  // a drop-down list shows as a one-line field
constexpr std::int64_t kLockRetryMs = 2;       // the lock was busy: try again this soon

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What one pump thread and the window that started it share: the thread may
// outlive the window when a host closes the editor from the thread itself.
struct PumpControl {
  std::atomic<bool> stopping{false};
  int wake[2] = {-1, -1};  // a byte written here ends the thread's wait
  ~PumpControl() {
    for (int fd : wake) {
      if (fd >= 0) close(fd);
    }
  }
};

}  // namespace

struct NativeWindowState {
  X11ChildWindow window;
  bool captured = false;
  DoubleClickRule doubleClicks;
  ValueEntryTyping typing;  // the popup's text
  bool popupIsList = false;
  bool popupFocused = false;

  std::thread pump;
  std::shared_ptr<PumpControl> pumpControl;
  std::int64_t periodNs = 0;
  std::atomic<std::int64_t> nextTickNs{0};
};

struct NativeWindowProcedures {
  static void Service(IGraphicsWindow& editor);
  static void Dispatch(IGraphicsWindow& editor, const X11WindowEvent& e);
  static void FieldEvent(IGraphicsWindow& editor, const X11WindowEvent& e);
  static void DrawPopup(IGraphicsWindow& editor);
  static void Pump(IGraphicsWindow* editor, std::shared_ptr<PumpControl> control, int connection);
  static void StopPump(IGraphicsWindow& editor);
};

// Takes the window's input, then ticks when a tick is due. Runs in a turn.
void NativeWindowProcedures::Service(IGraphicsWindow& editor) {
  NativeWindowState& native = *editor.native_;
  X11WindowEvent e;
  while (editor.editorWindow_ && native.window.NextEvent(&e)) Dispatch(editor, e);
  if (!editor.editorWindow_) return;
  const std::int64_t now = NowNs();
  std::int64_t due = native.nextTickNs.load();
  if (now < due) return;
  due += native.periodNs;
  if (due <= now) due = now + native.periodNs;  // fell behind: no burst of ticks to catch up
  native.nextTickNs.store(due);
  editor.OnTimerTick();
}

void NativeWindowProcedures::Dispatch(IGraphicsWindow& editor, const X11WindowEvent& e) {
  NativeWindowState& native = *editor.native_;
  if (e.inField) {
    FieldEvent(editor, e);
    return;
  }
  using Type = X11WindowEvent::Type;
  switch (e.type) {
    case Type::Exposure:
      // The backing bitmap holds the whole picture: the exposed area is shown from it as it is.
      editor.PresentArea({e.x, e.y, e.x + e.width, e.y + e.height});
      return;
    case Type::Destroyed:
      native.captured = false;
      editor.ForgetDestroyedWindow();
      return;
    case Type::Key:
      editor.OnKeyDown(VirtualKeyFromKeysym(e.keysym), e.x, e.y);
      return;
    case Type::Motion:
      editor.OnMouseMove(e.x, e.y, MouseKeysOfState(e.state));
      return;
    case Type::Press: {
      const std::int32_t notches = WheelNotchesOfButton(e.button);
      if (notches != 0) {
        editor.OnWheel(e.x, e.y, MouseKeysOfState(e.state), notches);
        return;
      }
      // The state is from before the press; the Win32 window sees the pressed button held.
      IMouseKeys keys = MouseKeysOfState(e.state);
      const bool isDouble = native.doubleClicks.IsDoubleClick(e.button, e.x, e.y, e.timeMs);
      if (e.button == 1) {
        keys.L = true;
        if (isDouble) {
          editor.OnDoubleClick(e.x, e.y, keys);
        } else {
          editor.OnMouseDown(e.x, e.y, keys, false);
        }
      } else if (e.button == 3) {
        keys.R = true;
        editor.OnMouseDown(e.x, e.y, keys, true);
      }
      return;
    }
    case Type::Release: {
      if (e.button != 1 && e.button != 3) return;
      IMouseKeys keys = MouseKeysOfState(e.state);
      (e.button == 1 ? keys.L : keys.R) = false;  // released
      editor.OnMouseUp(e.x, e.y, keys);
      return;
    }
    case Type::FocusGained:
    case Type::FocusLost:
      return;
  }
}

void NativeWindowProcedures::FieldEvent(IGraphicsWindow& editor, const X11WindowEvent& e) {
  NativeWindowState& native = *editor.native_;
  using Type = X11WindowEvent::Type;
  switch (e.type) {
    case Type::Exposure:
      DrawPopup(editor);
      return;
    case Type::FocusGained:
    case Type::FocusLost:
      native.popupFocused = e.type == Type::FocusGained;
      editor.OnPopupFocus(native.popupFocused);
      DrawPopup(editor);
      return;
    case Type::Press:
      // A left press gives the field the focus (the window sees to that); a right press cancels.
      if (e.button == 3) editor.OnMouseDown(e.x, e.y, MouseKeysOfState(e.state), true);
      return;
    case Type::Release:
      if (e.button == 3) editor.OnMouseUp(e.x, e.y, MouseKeysOfState(e.state));  // the cancel's own release
      return;
    case Type::Key:
      break;
    default:
      return;
  }
  switch (native.typing.Type(e.keysym, e.character)) {
    case TypedKey::Edited:
      DrawPopup(editor);
      return;
    case TypedKey::Commit:
      editor.OnPopupCommit();
      return;
    case TypedKey::Cancel:
      editor.valueEntry_.OnCancelRequest();
      return;
    case TypedKey::Previous:
    case TypedKey::Next: {
      // A list steps through its texts.
      const IParameter* parameter = editor.valueEntry_.Parameter();
      if (!native.popupIsList || !parameter) return;
      const std::int32_t count = parameter->CountDisplayTexts();
      std::int32_t index = DropDownSelection(*parameter, native.typing.Text());
      index = index < 0 ? 0 : index + (e.keysym == 0xff52 ? count - 1 : 1);
      native.typing.SetText(parameter->FindDisplayText(index % count));
      DrawPopup(editor);
      return;
    }
    case TypedKey::Ignored:
      return;
  }
}

void NativeWindowProcedures::DrawPopup(IGraphicsWindow& editor) {
  NativeWindowState& native = *editor.native_;
  if (editor.popupWindow_) native.window.DrawField(native.typing.Text(), native.popupFocused);
}

void NativeWindowProcedures::Pump(IGraphicsWindow* editor, std::shared_ptr<PumpControl> control, int connection) {
  NativeWindowState& native = *editor->native_;
  bool watchConnection = connection >= 0;
  while (!control->stopping.load()) {
    const std::int64_t now = NowNs();
    // A host that calls effEditIdle takes the input and ticks itself; the
    // thread stands by with a grace of half a period, in case it falls silent.
    const bool hostIdles = editor->HostSendsIdle();
    const std::int64_t due = native.nextTickNs.load() + (hostIdles ? native.periodNs / 2 : 0);
    const std::int64_t waitMs = due > now ? (due - now + 999999) / 1000000 : 0;
    pollfd waits[2] = {{control->wake[0], POLLIN, 0}, {connection, POLLIN, 0}};
    const nfds_t count = watchConnection && !hostIdles ? 2 : 1;
    poll(waits, count, static_cast<int>(waitMs));
    if (control->stopping.load()) break;
    if (count == 2 && (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL))) watchConnection = false;
    const bool input = count == 2 && (waits[1].revents & POLLIN);
    if (!input && NowNs() < due) continue;
    IGraphicsWindow::Turn turn(*editor, IGraphicsWindow::TurnThread::Own);
    if (!turn.Entered()) {
      // A turn on the host's thread in progress: never wait on it, come back shortly.
      poll(waits, 1, static_cast<int>(kLockRetryMs));
      continue;
    }
    if (!control->stopping.load()) Service(*editor);
  }
}

void NativeWindowProcedures::StopPump(IGraphicsWindow& editor) {
  NativeWindowState& native = *editor.native_;
  if (native.pumpControl) {
    native.pumpControl->stopping.store(true);
    const char byte = 1;
    if (write(native.pumpControl->wake[1], &byte, 1) < 0) {
      // Full or gone: the thread's wait ends by its timeout all the same.
    }
  }
  if (native.pump.joinable()) {
    // A host that closes the editor from a callback on the thread itself: it ends when the callback returns.
    if (native.pump.get_id() == std::this_thread::get_id()) {
      native.pump.detach();
    } else {
      native.pump.join();
    }
  }
  native.pumpControl.reset();
}

IGraphicsWindow::IGraphicsWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : IGraphicsRaster(plug, width, height, frameRate), native_(new NativeWindowState) {}

IGraphicsWindow::~IGraphicsWindow() {
  CloseEditorWindow();
  // A window its host destroyed leaves its thread and connection to the end.
  NativeWindowProcedures::StopPump(*this);
  native_->window.Close();
  delete native_;
}

bool IGraphicsWindow::IsEditorOffered() const {
  return IGraphicsRaster::IsEditorOffered();
}

void IGraphicsWindow::ServiceNativeWindow() {
  NativeWindowProcedures::Service(*this);
}

// X11 has no window classes to register: the name goes on each window.
bool IGraphicsWindow::RegisterWindowClass(ModuleHandle) {
  return true;
}

void IGraphicsWindow::UnregisterWindowClass(ModuleHandle) {}

bool IGraphicsWindow::CreateNativeWindow(void* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height) {
  // What a window its host destroyed left behind goes first.
  NativeWindowProcedures::StopPump(*this);
  native_->window.Close();
  // The pointer carries the host window's id.
  if (!native_->window.Open(reinterpret_cast<std::uintptr_t>(parent), width, height, x, y, kWindowTitle,
                            kWindowClassName)) {
    return false;
  }
  auto control = std::make_shared<PumpControl>();
  if (pipe2(control->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    native_->window.Close();
    return false;
  }
  native_->captured = false;
  native_->doubleClicks = DoubleClickRule{};
  native_->periodNs = static_cast<std::int64_t>(TimerPeriodMs(FrameRate())) * 1000000;
  native_->nextTickNs.store(NowNs());  // the first tick paints everything at once
  hostIdleNs_.store(0);
  native_->pumpControl = control;
  try {
    native_->pump = std::thread(NativeWindowProcedures::Pump, this, control, native_->window.ConnectionDescriptor());
  } catch (...) {
    native_->pumpControl.reset();
    native_->window.Close();
    return false;
  }
  editorWindow_ = reinterpret_cast<void*>(native_->window.Handle());
  return true;
}

void IGraphicsWindow::DestroyNativeWindow() {
  NativeWindowProcedures::StopPump(*this);
  native_->captured = false;
  native_->window.Close();
}

void IGraphicsWindow::NativeWindowPlacement(void* newParent, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                            std::int32_t& height) const {
  if (native_->window.PlacementIn(reinterpret_cast<std::uintptr_t>(newParent), x, y, width, height)) return;
  x = 0;
  y = 0;
  width = Width();
  height = Height();
}

void IGraphicsWindow::GrowNativeWindows(std::int32_t, std::int32_t) {
  // The surface has its new size already; the host's window grows with ours.
  native_->window.Resize(Width(), Height(), true);
}

void IGraphicsWindow::RepaintNow(const IRectangle& area) {
  OnPaint(area);
}

bool IGraphicsWindow::PresentArea(const IRectangle& area) {
  const SystemBitmap* backing = Backing();
  if (!editorWindow_ || !backing) return false;
  native_->window.Present(*backing, area.left, area.top, area.Width(), area.Height());
  return true;
}

void IGraphicsWindow::CaptureMouse() {
  // X holds the pointer for the window while a button pressed in it is down.
  native_->captured = true;
}

void IGraphicsWindow::ReleaseMouse() {
  native_->captured = false;
}

bool IGraphicsWindow::HoldsMouse() const {
  return native_->captured;
}

bool IGraphicsWindow::CreateEditField(const PopupPlacement& placement, const char* text) {
  if (!native_->window.OpenField(placement.x, placement.y, placement.width, placement.height)) return false;
  popupWindow_ = reinterpret_cast<void*>(native_->window.FieldHandle());
  native_->popupIsList = false;
  native_->popupFocused = false;
  WriteValueEntryText(text);
  return true;
}

bool IGraphicsWindow::CreateDropDownList(const PopupPlacement& placement, const IParameter& parameter,
                                         std::int32_t selection) {
  // Shown as a field with the selected text, stepped with the arrow keys or typed over.
  if (!native_->window.OpenField(placement.x, placement.y, placement.width, kListFieldHeight)) return false;
  popupWindow_ = reinterpret_cast<void*>(native_->window.FieldHandle());
  native_->popupIsList = true;
  native_->popupFocused = false;
  WriteValueEntryText(selection >= 0 ? parameter.FindDisplayText(selection) : "");
  return true;
}

void IGraphicsWindow::DestroyPopup() {
  native_->window.CloseField();
  native_->typing.SetText("");
  native_->popupFocused = false;
}

void IGraphicsWindow::ReadValueEntryText(char* out, std::size_t capacity) const {
  if (capacity == 0) return;
  out[0] = '\0';
  if (!popupWindow_) return;
  const char* text = native_->typing.Text();
  const std::size_t length = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

void IGraphicsWindow::WriteValueEntryText(const char* text) {
  if (!popupWindow_ || !text) return;
  native_->typing.SetText(text);
  NativeWindowProcedures::DrawPopup(*this);
}

void IGraphicsWindow::ReleaseTextFont() {}

bool IGraphicsWindow::PaintText(const ITextStyle&, const char* text, const IRectangle&) {
  return text == nullptr;  // no control of this editor draws text; the window has no fonts for the backing
}

void IGraphicsWindow::HostFolder(char* out, std::size_t capacity) {
  char path[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) path[length] = '\0';
  FolderOfModulePath(length > 0 ? path : "", out, capacity, '/');
}

void IGraphicsWindow::PluginFolder(char* out, std::size_t capacity) {
  // The library that holds this code.
  Dl_info info{};
  const bool found = dladdr(reinterpret_cast<void*>(&TimerPeriodMs), &info) != 0 && info.dli_fname;
  // The name the library was loaded by may be relative: made whole while it still can be.
  char whole[4096];
  const char* path = !found ? "" : realpath(info.dli_fname, whole) ? whole : info.dli_fname;
  FolderOfModulePath(path, out, capacity, '/');
}

void IGraphicsWindow::AskForFile(char* text, std::size_t capacity, std::int32_t, const char*) {
  // No file dialog on this platform: the answer is always "nothing chosen".
  if (capacity > 0) text[0] = '\0';
}

bool IGraphicsWindow::AskForColour(IColour&, const char*) {
  return false;  // no colour dialog on this platform: the colour stays as it is
}

bool IGraphicsWindow::OpenLink(const char* url, const char*, const char* confirmText, const char*) {
  // There is no message box to ask with: a link that needs the user's yes is not opened without it.
  if (!url || !url[0] || confirmText) return false;
  // The desktop's opener, started directly: the address never passes through a shell.
  char program[] = "xdg-open";
  char* arguments[] = {program, const_cast<char*>(url), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
