// The editor window's rules, shared by the Win32 and the X11 window.
#include "graphics_window.h"

#include <chrono>
#include <mutex>

#include "control.h"
#include "core/effect_base.h"
#include "core/parameter.h"
#include "editor_window_factory.h"
#include "window_input.h"
#include "window_paths.h"

IGraphicsRaster* CreateEditorWindow(IEffectBase* plug, std::int32_t width, std::int32_t height,
                                    std::int32_t frameRate) {
  return new IGraphicsWindow(plug, width, height, frameRate);
}

namespace {

// Shared by every instance's windows, on whatever thread each runs.
std::mutex gWindowClassLock;
std::int32_t gOpenWindows = 0;  // under gWindowClassLock

std::int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

IGraphicsWindow::Turn::Turn(IGraphicsWindow& window, TurnThread thread) : window_(window), thread_(thread) {
  if (thread == TurnThread::Host) {
    window.windowMutex_.Lock();
    entered_ = true;
  } else {
    entered_ = window.windowMutex_.TryLock();
  }
  if (!entered_) return;
  ++window.turnDepth_;
  if (IEffectBase* plug = window.Plug()) plug->HoldHostNotices();
}

IGraphicsWindow::Turn::~Turn() {
  if (!entered_) return;
  IEffectBase* plug = window_.Plug();
  // The outermost turn delivers; on the window's own thread only when the
  // host has given no idle call for a while (its next one delivers them otherwise).
  const bool deliver =
      --window_.turnDepth_ == 0 && (thread_ == TurnThread::Host || !window_.HostIdledWithin(kIdleHandOverMs));
  window_.windowMutex_.Unlock();
  if (plug) plug->ReleaseHostNotices(deliver);
}

std::int32_t IGraphicsWindow::OpenWindowCount() {
  std::lock_guard<std::mutex> lock(gWindowClassLock);
  return gOpenWindows;
}

bool IGraphicsWindow::CountWindowOpening() {
  std::lock_guard<std::mutex> lock(gWindowClassLock);
  if (gOpenWindows == 0 && !RegisterWindowClass(moduleInstance_)) return false;
  ++gOpenWindows;
  return true;
}

void IGraphicsWindow::CountWindowGone() {
  std::lock_guard<std::mutex> lock(gWindowClassLock);
  if (gOpenWindows > 0) --gOpenWindows;
  if (gOpenWindows == 0) UnregisterWindowClass(moduleInstance_);
}

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow) {
  Turn turn(*this, TurnThread::Host);
  // Nothing to show without a host window to show it in, or without the backing bitmap.
  if (!parentWindow || !Backing() || !Backing()->GetPixels()) return nullptr;
  std::int32_t x = 0, y = 0, width = Width(), height = Height();
  if (editorWindow_) {
    NativeWindowPlacement(parentWindow, x, y, width, height);
    CloseEditorWindow();
  }
  if (!CountWindowOpening()) return nullptr;
  if (!CreateNativeWindow(parentWindow, x, y, width, height)) {
    CountWindowGone();
    return nullptr;
  }
  MarkAllChanged();
  return editorWindow_;
}

void IGraphicsWindow::CloseEditorWindow() {
  Turn turn(*this, TurnThread::Host);
  if (!editorWindow_) {
    // A window its host destroyed first could not take the class with it while it was going.
    std::lock_guard<std::mutex> lock(gWindowClassLock);
    if (gOpenWindows == 0) UnregisterWindowClass(moduleInstance_);
    return;
  }
  TearDownValueEntry();
  DestroyNativeWindow();
  editorWindow_ = nullptr;
  CountWindowGone();
}

void IGraphicsWindow::ForgetDestroyedWindow() {
  // The popup, a child, went with it.
  if (!editorWindow_) return;
  TearDownValueEntry();
  editorWindow_ = nullptr;
  CountWindowGone();
}

void IGraphicsWindow::IdleEditorWindow() {
  Turn turn(*this, TurnThread::Host);
  if (!editorWindow_) return;
  hostIdleNs_.store(SteadyNowNs());
  ServiceNativeWindow();
}

bool IGraphicsWindow::HostSendsIdle() const {
  return HostIdledWithin(2 * std::int64_t(TimerPeriod()));
}

bool IGraphicsWindow::HostIdledWithin(std::int64_t milliseconds) const {
  const std::int64_t last = hostIdleNs_.load();
  return last != 0 && SteadyNowNs() - last < milliseconds * 1000000;
}

void IGraphicsWindow::ParameterText(const IParameter& parameter, char* out, std::size_t capacity) {
  if (!Plug()) {
    ValueEntryText(parameter, out, capacity);
    return;
  }
  PlugLock lock(Plug()->Mutex());
  ValueEntryText(parameter, out, capacity);
}

std::uint32_t IGraphicsWindow::TimerPeriod() const {
  return TimerPeriodMs(FrameRate());
}

Bitmap* IGraphicsWindow::DecodeArtwork(std::int32_t resourceId, const char* name) {
  // The name only picks the decoder; the pixels always come from the module's resource.
  switch (ArtworkDecoderFor(name)) {
    case ArtworkDecoder::Png:
      return LoadPngResource(moduleInstance_, resourceId, nullptr);
    case ArtworkDecoder::Jpeg:
      return LoadJpegResource(moduleInstance_, resourceId, nullptr);
    case ArtworkDecoder::None:
      break;
  }
  return nullptr;
}

void IGraphicsWindow::ResizeSurface(std::int32_t width, std::int32_t height) {
  const std::int32_t dw = width - Width();
  const std::int32_t dh = height - Height();
  IGraphicsRaster::ResizeSurface(width, height);
  if (editorWindow_) GrowNativeWindows(dw, dh);
}

void IGraphicsWindow::OnTimerTick() {
  if (!editorWindow_) return;
  tickCount_.fetch_add(1);
  if (valueEntry_.HoldsInput()) return;
  switch (valueEntry_.TakeTickAction()) {
    case ValueEntryTick::Refresh: {
      char text[64];
      ParameterText(*valueEntry_.Parameter(), text, sizeof text);
      WriteValueEntryText(text);
      return;
    }
    case ValueEntryTick::Cancel:
      TearDownValueEntry();
      return;
    case ValueEntryTick::Commit:
      CommitValueEntry();
      return;
    case ValueEntryTick::Settle:
      return;
    case ValueEntryTick::Collect:
      break;
  }
  IRectangle area;
  if (CollectDirtyArea(area)) {
    RepaintNow(area);
    valueEntry_.OnRepainted();
  }
}

void IGraphicsWindow::CommitValueEntry() {
  char text[kValueEntryTextCapacity];
  ReadValueEntryText(text, sizeof text);
  auto* control = static_cast<IControl*>(valueEntry_.Control());
  const double value = CommittedNormalizedValue(*valueEntry_.Parameter(), text);
  // Gone before the value travels: the host may do anything in its callback, closing the editor included.
  TearDownValueEntry();
  control->TakeValueFromUser(value);
}

void IGraphicsWindow::TearDownValueEntry() {
  if (popupWindow_) DestroyPopup();
  popupWindow_ = nullptr;
  valueEntry_.Close();
}

void IGraphicsWindow::OnPaint(const IRectangle& area) {
  if (valueEntry_.HoldsInput() || area.IsEmpty()) return;
  PaintArea(area);
}

void IGraphicsWindow::OnMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys, bool rightButton) {
  if (rightButton && valueEntry_.IsOpen()) {
    valueEntry_.OnRightPress();
    // Its release belongs to the cancel too: no control sees half a click, the host no unpaired end of an edit.
    releaseSwallowed_ = true;
    return;
  }
  if (valueEntry_.HoldsInput()) return;
  CaptureMouse();
  RouteMouseDown(x, y, keys);
}

void IGraphicsWindow::OnMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if (releaseSwallowed_) {
    releaseSwallowed_ = false;
    return;
  }
  ReleaseMouse();
  RouteMouseUp(x, y, keys);
}

void IGraphicsWindow::OnMouseMove(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if ((keys.L || keys.R) && HoldsMouse()) RouteMouseDrag(x, y, keys);
}

void IGraphicsWindow::OnDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if (RouteDoubleClick(x, y, keys)) CaptureMouse();
}

void IGraphicsWindow::OnWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches) {
  if (valueEntry_.HoldsInput()) return;
  RouteWheel(x, y, keys, notches);
}

void IGraphicsWindow::OnKeyDown(std::uint32_t virtualKey, std::int32_t x, std::int32_t y) {
  if (valueEntry_.HoldsInput()) return;
  const std::int32_t code = EditorKeyFromVirtualKey(virtualKey);
  if (code >= 0) RouteKey(x, y, code);
}

void IGraphicsWindow::OnPopupFocus(bool gained) {
  if (gained) {
    valueEntry_.OnFocusGained();
  } else {
    valueEntry_.OnFocusLost();
  }
}

void IGraphicsWindow::OnPopupCommit() {
  valueEntry_.OnCommitRequest();
}

void IGraphicsWindow::ShowValueEntry(IControl* control, IParameter* parameter) {
  if (!control || !parameter || valueEntry_.IsOpen() || !editorWindow_) return;
  char text[64];
  ParameterText(*parameter, text, sizeof text);
  const IRectangle& r = control->Rectangle();
  const bool created =
      parameter->CountDisplayTexts() > 0
          ? CreateDropDownList(PlaceDropDownList(r.left, r.top, r.right, r.bottom, LongestDisplayText(*parameter),
                                                 parameter->CountDisplayTexts()),
                               *parameter, DropDownSelection(*parameter, text))
          : CreateEditField(PlaceEditField(r.left, r.top, r.right, r.bottom), text);
  if (created) valueEntry_.Open(control, parameter);
}
