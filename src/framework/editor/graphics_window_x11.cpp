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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "core/parameter.h"
#include "graphics_window.h"
#include "value_entry_typing.h"
#include "window_backend.h"
#include "window_input.h"
#include "window_paths.h"
#include "x11_child_window.h"
#include "x11_input.h"

extern char** environ;

namespace {

constexpr char kWindowClassName[] = "IEffectWndClass";
constexpr char kWindowTitle[] = "IEffect";
constexpr std::int32_t kListFieldHeight = 18;            // a drop-down list shows as a one-line field, at 100 %
constexpr std::int32_t kListFontPixels = 14;             // the text height at 100 %
constexpr std::int64_t kLockRetryMs = 2;                 // the window was busy: try again this soon
constexpr std::int64_t kDesktopScaleAgeNs = 2000000000;  // how long the desktop's scale is taken as read

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What one tick thread and the backend that started it share: the thread may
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

class X11WindowBackend : public WindowBackend {
 public:
  explicit X11WindowBackend(IGraphicsWindow& window) : window_(window) {}
  ~X11WindowBackend() override { Destroy(); }

  void* Create(void* parent, const IRectangle& place) override;
  void Destroy() override;
  bool PlacementIn(void* newParent, IRectangle& place) const override;
  void Resize(std::int32_t width, std::int32_t height) override {
    // The host's window grows with ours.
    x11_.Resize(width, height, true);
  }
  void RepaintNow(const IRectangle& area) override { window_.OnPaint(area); }
  bool Present(const SystemBitmap& backing, const IRectangle& area) override {
    return x11_.Present(backing, area.left, area.top, area.Width(), area.Height());
  }
  void Idle() override { Service(); }
  // X holds the pointer for the window while a button pressed in it is down.
  void CaptureMouse() override { captured_ = true; }
  void ReleaseMouse() override { captured_ = false; }
  bool HoldsMouse() const override { return captured_; }
  std::int32_t SystemScalePercent(void*) override {
    // Read from the server at most every few seconds: some hosts ask for the editor's size often.
    const std::int64_t now = NowNs();
    if (desktopScaleReadNs_ == 0 || now - desktopScaleReadNs_ > kDesktopScaleAgeNs) {
      desktopScalePercent_ = DesktopScalePercent(X11ChildWindow::ResourceDpi(), std::getenv("GDK_SCALE"));
      desktopScaleReadNs_ = now;
    }
    return desktopScalePercent_;
  }
  void* OpenEditField(const PopupPlacement& placement, const char* text, std::int32_t fontPixels) override;
  void* OpenList(const PopupPlacement& placement, const IParameter& parameter, std::int32_t selection,
                 std::int32_t fontPixels) override;
  void ClosePopup() override;
  void ReadPopupText(char* out, std::size_t capacity) const override;
  void WritePopupText(const char* text, const IParameter* listParameter) override;
  bool PaintText(SystemBitmap*, const ITextStyle&, const char* text, const IRectangle&) override {
    return text == nullptr;  // no control of this editor draws text; the window has no fonts for the backing
  }
  void HostFolder(char* out, std::size_t capacity) override;
  void PluginFolder(char* out, std::size_t capacity) override;
  void AskForFile(char* text, std::size_t capacity, std::int32_t, const char*) override {
    // No file dialog on this platform: the answer is always "nothing chosen".
    if (capacity > 0) text[0] = '\0';
  }
  bool AskForColour(IColour&, const char*) override {
    return false;  // no colour dialog on this platform: the colour stays as it is
  }
  bool OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) override;

 private:
  // Takes the window's input, then ticks when a tick is due. Runs in a turn.
  void Service();
  void Dispatch(const X11WindowEvent& e);
  void FieldEvent(const X11WindowEvent& e);
  void DrawPopup();
  void* OpenField(const PopupPlacement& placement, std::int32_t height, bool isList, const char* text,
                  std::int32_t fontPixels);
  static void Pump(X11WindowBackend* backend, std::shared_ptr<PumpControl> control, int connection);
  void StopPump();

  IGraphicsWindow& window_;
  X11ChildWindow x11_;
  bool captured_ = false;
  DoubleClickRule doubleClicks_;
  ValueEntryTyping typing_;  // the popup's text
  bool popupOpen_ = false;
  bool popupIsList_ = false;
  bool popupFocused_ = false;

  std::int32_t desktopScalePercent_ = 100;
  std::int64_t desktopScaleReadNs_ = 0;

  std::thread pump_;
  std::shared_ptr<PumpControl> pumpControl_;
  std::int64_t periodNs_ = 0;
  std::atomic<std::int64_t> nextTickNs_{0};
};

void X11WindowBackend::Service() {
  X11WindowEvent e;
  while (window_.IsWindowOpen() && x11_.NextEvent(&e)) Dispatch(e);
  if (!window_.IsWindowOpen()) return;
  const std::int64_t now = NowNs();
  std::int64_t due = nextTickNs_.load();
  if (now < due) return;
  due += periodNs_;
  if (due <= now) due = now + periodNs_;  // fell behind: no burst of ticks to catch up
  nextTickNs_.store(due);
  window_.OnTimerTick();
}

void X11WindowBackend::Dispatch(const X11WindowEvent& e) {
  if (e.inField) {
    FieldEvent(e);
    return;
  }
  using Type = X11WindowEvent::Type;
  switch (e.type) {
    case Type::Exposure:
      // The backing bitmap holds the whole picture: the exposed area is shown from it as it is.
      window_.OnExposed({e.x, e.y, e.x + e.width, e.y + e.height});
      return;
    case Type::Destroyed:
      captured_ = false;
      popupOpen_ = false;
      window_.OnWindowDestroyed();
      return;
    case Type::Key:
      window_.OnKeyDown(VirtualKeyFromKeysym(e.keysym), e.x, e.y);
      return;
    case Type::Motion:
      window_.OnMouseMove(e.x, e.y, MouseKeysOfState(e.state));
      return;
    case Type::Press: {
      const std::int32_t notches = WheelNotchesOfButton(e.button);
      if (notches != 0) {
        window_.OnWheel(e.x, e.y, MouseKeysOfState(e.state), notches);
        return;
      }
      // The state is from before the press; the Win32 window sees the pressed button held.
      IMouseKeys keys = MouseKeysOfState(e.state);
      const bool isDouble = doubleClicks_.IsDoubleClick(e.button, e.x, e.y, e.timeMs);
      if (e.button == 1) {
        keys.L = true;
        if (isDouble) {
          window_.OnDoubleClick(e.x, e.y, keys);
        } else {
          window_.OnMouseDown(e.x, e.y, keys, false);
        }
      } else if (e.button == 3) {
        keys.R = true;
        window_.OnMouseDown(e.x, e.y, keys, true);
      }
      return;
    }
    case Type::Release: {
      if (e.button != 1 && e.button != 3) return;
      IMouseKeys keys = MouseKeysOfState(e.state);
      (e.button == 1 ? keys.L : keys.R) = false;  // released
      window_.OnMouseUp(e.x, e.y, keys);
      return;
    }
    case Type::FocusGained:
    case Type::FocusLost:
      return;
  }
}

void X11WindowBackend::FieldEvent(const X11WindowEvent& e) {
  using Type = X11WindowEvent::Type;
  switch (e.type) {
    case Type::Exposure:
      DrawPopup();
      return;
    case Type::FocusGained:
    case Type::FocusLost:
      popupFocused_ = e.type == Type::FocusGained;
      window_.OnPopupFocus(popupFocused_);
      DrawPopup();
      return;
    case Type::Press:
      // A left press gives the field the focus (the window sees to that); a right press cancels.
      if (e.button == 3) window_.OnMouseDown(e.x, e.y, MouseKeysOfState(e.state), true);
      return;
    case Type::Release:
      if (e.button == 3) window_.OnMouseUp(e.x, e.y, MouseKeysOfState(e.state));  // the cancel's own release
      return;
    case Type::Key:
      break;
    default:
      return;
  }
  switch (typing_.Type(e.keysym, e.character)) {
    case TypedKey::Edited:
      DrawPopup();
      return;
    case TypedKey::Commit:
      window_.OnPopupCommit();
      return;
    case TypedKey::Cancel:
      window_.OnPopupCancel();
      return;
    case TypedKey::Previous:
    case TypedKey::Next: {
      // A list steps through its texts.
      const IParameter* parameter = window_.ValueEntryParameter();
      if (!popupIsList_ || !parameter) return;
      const std::int32_t count = parameter->CountDisplayTexts();
      std::int32_t index = DropDownSelection(*parameter, typing_.Text());
      index = index < 0 ? 0 : index + (e.keysym == 0xff52 ? count - 1 : 1);
      typing_.SetText(parameter->FindDisplayText(index % count));
      DrawPopup();
      return;
    }
    case TypedKey::Ignored:
      return;
  }
}

void X11WindowBackend::DrawPopup() {
  if (popupOpen_) x11_.DrawField(typing_.Text(), popupFocused_);
}

void X11WindowBackend::Pump(X11WindowBackend* backend, std::shared_ptr<PumpControl> control, int connection) {
  IGraphicsWindow& window = backend->window_;
  bool watchConnection = connection >= 0;
  while (!control->stopping.load()) {
    const std::int64_t now = NowNs();
    // A host that calls effEditIdle takes the input and ticks itself; the
    // thread stands by with a grace of half a period, in case it falls silent.
    const bool hostIdles = window.HostSendsIdle();
    const std::int64_t due = backend->nextTickNs_.load() + (hostIdles ? backend->periodNs_ / 2 : 0);
    const std::int64_t waitMs = due > now ? (due - now + 999999) / 1000000 : 0;
    pollfd waits[2] = {{control->wake[0], POLLIN, 0}, {connection, POLLIN, 0}};
    const nfds_t count = watchConnection && !hostIdles ? 2 : 1;
    poll(waits, count, static_cast<int>(waitMs));
    if (control->stopping.load()) break;
    if (count == 2 && (waits[1].revents & (POLLHUP | POLLERR | POLLNVAL))) watchConnection = false;
    const bool input = count == 2 && (waits[1].revents & POLLIN);
    if (!input && NowNs() < due) continue;
    IGraphicsWindow::Turn turn(window, IGraphicsWindow::TurnThread::Own);
    if (!turn.Entered()) {
      // A turn on the host's thread in progress: never wait on it, come back shortly.
      poll(waits, 1, static_cast<int>(kLockRetryMs));
      continue;
    }
    if (!control->stopping.load()) backend->Service();
  }
}

void X11WindowBackend::StopPump() {
  if (pumpControl_) {
    pumpControl_->stopping.store(true);
    const char byte = 1;
    if (write(pumpControl_->wake[1], &byte, 1) < 0) {
      // Full or gone: the thread's wait ends by its timeout all the same.
    }
  }
  if (pump_.joinable()) {
    // A host that closes the editor from a callback on the thread itself: it ends when the callback returns.
    if (pump_.get_id() == std::this_thread::get_id()) {
      pump_.detach();
    } else {
      pump_.join();
    }
  }
  pumpControl_.reset();
}

void* X11WindowBackend::Create(void* parent, const IRectangle& place) {
  // What a window its host destroyed left behind goes first.
  Destroy();
  // The pointer carries the host window's id.
  if (!x11_.Open(reinterpret_cast<std::uintptr_t>(parent), place.Width(), place.Height(), place.left, place.top,
                 kWindowTitle, kWindowClassName)) {
    return nullptr;
  }
  auto control = std::make_shared<PumpControl>();
  if (pipe2(control->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    x11_.Close();
    return nullptr;
  }
  captured_ = false;
  doubleClicks_ = DoubleClickRule{};
  periodNs_ = static_cast<std::int64_t>(window_.TimerPeriod()) * 1000000;
  nextTickNs_.store(NowNs());  // the first tick paints everything at once
  pumpControl_ = control;
  try {
    pump_ = std::thread(Pump, this, control, x11_.ConnectionDescriptor());
  } catch (...) {
    pumpControl_.reset();
    x11_.Close();
    return nullptr;
  }
  return reinterpret_cast<void*>(x11_.Handle());
}

void X11WindowBackend::Destroy() {
  StopPump();
  captured_ = false;
  popupOpen_ = false;
  x11_.Close();
}

bool X11WindowBackend::PlacementIn(void* newParent, IRectangle& place) const {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  if (!x11_.PlacementIn(reinterpret_cast<std::uintptr_t>(newParent), x, y, width, height)) return false;
  place = {x, y, x + width, y + height};
  return true;
}

void* X11WindowBackend::OpenField(const PopupPlacement& placement, std::int32_t height, bool isList, const char* text,
                                  std::int32_t fontPixels) {
  if (!x11_.OpenField(placement.x, placement.y, placement.width, height, fontPixels)) return nullptr;
  popupOpen_ = true;
  popupIsList_ = isList;
  popupFocused_ = false;
  typing_.SetText(text);
  DrawPopup();
  return reinterpret_cast<void*>(x11_.FieldHandle());
}

void* X11WindowBackend::OpenEditField(const PopupPlacement& placement, const char* text, std::int32_t fontPixels) {
  return OpenField(placement, placement.height, false, text, fontPixels);
}

void* X11WindowBackend::OpenList(const PopupPlacement& placement, const IParameter& parameter, std::int32_t selection,
                                 std::int32_t fontPixels) {
  // Shown as a one-line field with the selected text, stepped with the arrow keys or typed over.
  return OpenField(placement, kListFieldHeight * fontPixels / kListFontPixels, true,
                   selection >= 0 ? parameter.FindDisplayText(selection) : "", fontPixels);
}

void X11WindowBackend::ClosePopup() {
  x11_.CloseField();
  typing_.SetText("");
  popupOpen_ = false;
  popupFocused_ = false;
}

void X11WindowBackend::ReadPopupText(char* out, std::size_t capacity) const {
  if (!popupOpen_) return;
  const char* text = typing_.Text();
  const std::size_t length = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

void X11WindowBackend::WritePopupText(const char* text, const IParameter*) {
  if (!popupOpen_) return;
  typing_.SetText(text);
  DrawPopup();
}

void X11WindowBackend::HostFolder(char* out, std::size_t capacity) {
  char path[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) path[length] = '\0';
  FolderOfModulePath(length > 0 ? path : "", out, capacity, '/');
}

void X11WindowBackend::PluginFolder(char* out, std::size_t capacity) {
  // The library that holds this code.
  Dl_info info{};
  const bool found = dladdr(reinterpret_cast<void*>(&TimerPeriodMs), &info) != 0 && info.dli_fname;
  // The name the library was loaded by may be relative: made whole while it still can be.
  char whole[4096];
  const char* path = !found ? "" : realpath(info.dli_fname, whole) ? whole : info.dli_fname;
  FolderOfModulePath(path, out, capacity, '/');
}

bool X11WindowBackend::OpenLink(const char* url, const char*, const char* confirmText, const char*) {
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

}  // namespace

std::unique_ptr<WindowBackend> MakeWindowBackend(IGraphicsWindow& window) {
  return std::make_unique<X11WindowBackend>(window);
}
