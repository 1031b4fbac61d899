// The editor window's rules, shared by the Win32 and the X11 window.
#include "graphics_window.h"

#include <chrono>
#include <mutex>

#include "control.h"
#include "core/effect_base.h"
#include "core/parameter.h"
#include "editor_scale.h"
#include "editor_window_factory.h"
#include "window_backend.h"
#include "window_input.h"
#include "window_paths.h"

IGraphicsRaster* CreateEditorWindow(IEffectBase* plug, std::int32_t width, std::int32_t height,
                                    std::int32_t frameRate) {
  return new IGraphicsWindow(plug, width, height, frameRate);
}

namespace {

// Shared by every instance's windows, on whatever thread each runs.
std::mutex gOpenWindowsLock;
std::int32_t gOpenWindows = 0;  // under gOpenWindowsLock

void CountOpenWindows(std::int32_t change) {
  std::lock_guard<std::mutex> lock(gOpenWindowsLock);
  gOpenWindows += change;
}

// The user's choice of scale, the same for every editor in the process, and
// how often it has changed (each editor follows it on its next tick).
std::atomic<std::int32_t> gUserScalePercent{0};
std::atomic<std::uint32_t> gUserScaleChanges{0};

// Text in the value-entry popup at 100 %.
constexpr std::int32_t kPopupFontPixels = 14;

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

IGraphicsWindow::IGraphicsWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : IGraphicsRaster(plug, width, height, frameRate), backend_(MakeWindowBackend(*this)) {}

IGraphicsWindow::~IGraphicsWindow() {
  CloseEditorWindow();
}

std::int32_t IGraphicsWindow::OpenWindowCount() {
  std::lock_guard<std::mutex> lock(gOpenWindowsLock);
  return gOpenWindows;
}

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow) {
  Turn turn(*this, TurnThread::Host);
  // Nothing to show without a host window to show it in, or without the backing bitmap.
  if (!parentWindow || !Backing() || !Backing()->GetPixels()) return nullptr;
  IRectangle place{0, 0, PixelWidth(), PixelHeight()};
  if (editorWindow_) {
    // Opened again while open: the new window takes the old one's place.
    if (!backend_->PlacementIn(parentWindow, place)) place = {0, 0, PixelWidth(), PixelHeight()};
    CloseEditorWindow();
  }
  systemScalePercent_ = backend_->SystemScalePercent(parentWindow);
  userChoiceSeen_ = gUserScaleChanges.load();
  editorWindow_ = backend_->Create(parentWindow, place);
  if (!editorWindow_) return nullptr;
  CountOpenWindows(+1);
  MarkAllChanged();
  // The host window's own scale may differ from the one the host was told of.
  ApplyScale(ChosenScale());
  return editorWindow_;
}

void IGraphicsWindow::RefreshScale() {
  Turn turn(*this, TurnThread::Host);
  if (!editorWindow_) systemScalePercent_ = backend_->SystemScalePercent(nullptr);
  ApplyScale(ChosenScale());
}

bool IGraphicsWindow::TakeHostScale(float factor) {
  Turn turn(*this, TurnThread::Host);
  hostScalePercent_ = NearestScalePercent(factor);
  ApplyScale(ChosenScale());
  return true;
}

void IGraphicsWindow::ChooseScale(std::int32_t percent) {
  Turn turn(*this, TurnThread::Host);
  SetUserScalePercent(percent);
  // The newest word: it holds over the host's hint until the host sends another.
  hostScalePercent_ = 0;
  userChoiceSeen_ = gUserScaleChanges.load();
  ApplyScale(ChosenScale());
}

std::int32_t IGraphicsWindow::UserScalePercent() {
  return gUserScalePercent.load();
}

void IGraphicsWindow::SetUserScalePercent(std::int32_t percent) {
  gUserScalePercent.store(percent > 0 ? NearestScalePercent(percent / 100.0) : 0);
  gUserScaleChanges.fetch_add(1);
}

std::int32_t IGraphicsWindow::ChosenScale() const {
  if (hostScalePercent_ > 0) return hostScalePercent_;
  if (const std::int32_t user = gUserScalePercent.load(); user > 0) return user;
  return systemScalePercent_;
}

void IGraphicsWindow::ApplyScale(std::int32_t percent) {
  if (percent == ScalePercent()) return;
  // The popup's place and font were the old scale's.
  TearDownValueEntry();
  Rescale(percent);
  IEffectBase* plug = Plug();
  if (plug) plug->UpdateEditorRect(PixelWidth(), PixelHeight());
  if (!editorWindow_) return;
  // The host first, so its window has room; then ours, painted whole at once.
  if (plug) plug->RequestEditorSize(PixelWidth(), PixelHeight());
  backend_->Resize(PixelWidth(), PixelHeight());
  PaintArea({0, 0, Width(), Height()});
}

std::int32_t IGraphicsWindow::Layout(std::int32_t pixel) const {
  return LayoutCoordinate(pixel, ScalePercent());
}

void IGraphicsWindow::CloseEditorWindow() {
  Turn turn(*this, TurnThread::Host);
  const bool wasOpen = editorWindow_ != nullptr;
  TearDownValueEntry();
  // Also what a window its host destroyed first left behind.
  backend_->Destroy();
  editorWindow_ = nullptr;
  if (wasOpen) CountOpenWindows(-1);
}

void IGraphicsWindow::OnWindowDestroyed() {
  // The popup, a child, went with it.
  if (!editorWindow_) return;
  TearDownValueEntry();
  editorWindow_ = nullptr;
  CountOpenWindows(-1);
}

void IGraphicsWindow::IdleEditorWindow() {
  Turn turn(*this, TurnThread::Host);
  if (!editorWindow_) return;
  hostIdleNs_.store(SteadyNowNs());
  backend_->Idle();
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
  IGraphicsRaster::ResizeSurface(width, height);
  if (editorWindow_) backend_->Resize(width, height);
}

void IGraphicsWindow::OnTimerTick() {
  if (!editorWindow_) return;
  tickCount_.fetch_add(1);
  // Another editor's size choice holds for this one too.
  if (const std::uint32_t changes = gUserScaleChanges.load(); changes != userChoiceSeen_) {
    userChoiceSeen_ = changes;
    hostScalePercent_ = 0;
    ApplyScale(ChosenScale());
  }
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
    backend_->RepaintNow(ScaledRectangle(area, ScalePercent()));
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
  if (popupWindow_) backend_->ClosePopup();
  popupWindow_ = nullptr;
  valueEntry_.Close();
}

void IGraphicsWindow::OnPaint(const IRectangle& area) {
  if (valueEntry_.HoldsInput() || area.IsEmpty()) return;
  PaintArea(LayoutCovering(area, ScalePercent()));
}

void IGraphicsWindow::OnExposed(const IRectangle& area) {
  const SystemBitmap* backing = Backing();
  if (editorWindow_ && backing) backend_->Present(*backing, area);
}

void IGraphicsWindow::OnMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys, bool rightButton) {
  if (rightButton && valueEntry_.IsOpen()) {
    valueEntry_.OnRightPress();
    // Its release belongs to the cancel too: no control sees half a click, the host no unpaired end of an edit.
    releaseSwallowed_ = true;
    return;
  }
  if (valueEntry_.HoldsInput()) return;
  backend_->CaptureMouse();
  RouteMouseDown(Layout(x), Layout(y), keys);
}

void IGraphicsWindow::OnMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if (releaseSwallowed_) {
    releaseSwallowed_ = false;
    return;
  }
  backend_->ReleaseMouse();
  RouteMouseUp(Layout(x), Layout(y), keys);
}

void IGraphicsWindow::OnMouseMove(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if ((keys.L || keys.R) && backend_->HoldsMouse()) RouteMouseDrag(Layout(x), Layout(y), keys);
}

void IGraphicsWindow::OnDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (valueEntry_.HoldsInput()) return;
  if (RouteDoubleClick(Layout(x), Layout(y), keys)) backend_->CaptureMouse();
}

void IGraphicsWindow::OnWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches) {
  if (valueEntry_.HoldsInput()) return;
  RouteWheel(Layout(x), Layout(y), keys, notches);
}

void IGraphicsWindow::OnKeyDown(std::uint32_t virtualKey, std::int32_t x, std::int32_t y) {
  if (valueEntry_.HoldsInput()) return;
  const std::int32_t code = EditorKeyFromVirtualKey(virtualKey);
  if (code >= 0) RouteKey(Layout(x), Layout(y), code);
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

void IGraphicsWindow::OnPopupCancel() {
  valueEntry_.OnCancelRequest();
}

void IGraphicsWindow::ShowValueEntry(IControl* control, IParameter* parameter) {
  if (!control || !parameter || valueEntry_.IsOpen() || !editorWindow_) return;
  char text[64];
  ParameterText(*parameter, text, sizeof text);
  const IRectangle& r = control->Rectangle();
  // Placed in the layout, shown in pixels, its text as large as the editor.
  const std::int32_t percent = ScalePercent();
  const auto inPixels = [percent](const PopupPlacement& p) {
    return PopupPlacement{ScaledLength(p.x, percent), ScaledLength(p.y, percent), ScaledLength(p.width, percent),
                          ScaledLength(p.height, percent)};
  };
  const std::int32_t fontPixels = ScaledLength(kPopupFontPixels, percent);
  popupWindow_ =
      parameter->CountDisplayTexts() > 0
          ? backend_->OpenList(
                inPixels(PlaceDropDownList(r.left, r.top, r.right, r.bottom, LongestDisplayText(*parameter),
                                           parameter->CountDisplayTexts())),
                *parameter, DropDownSelection(*parameter, text), fontPixels)
          : backend_->OpenEditField(inPixels(PlaceEditField(r.left, r.top, r.right, r.bottom)), text, fontPixels);
  if (popupWindow_) valueEntry_.Open(control, parameter);
}

void IGraphicsWindow::ReadValueEntryText(char* out, std::size_t capacity) const {
  if (capacity == 0) return;
  out[0] = '\0';
  if (popupWindow_) backend_->ReadPopupText(out, capacity);
}

void IGraphicsWindow::WriteValueEntryText(const char* text) {
  if (!popupWindow_ || !text) return;
  const IParameter* parameter = valueEntry_.Parameter();
  backend_->WritePopupText(text, parameter && parameter->CountDisplayTexts() > 0 ? parameter : nullptr);
}

bool IGraphicsWindow::PresentArea(const IRectangle& area) {
  const SystemBitmap* backing = Backing();
  return editorWindow_ && backing && backend_->Present(*backing, ScaledRectangle(area, ScalePercent()));
}

bool IGraphicsWindow::PaintText(const ITextStyle& style, const char* text, const IRectangle& rectangle) {
  return backend_->PaintText(Backing(), style, text, rectangle);
}

void IGraphicsWindow::HostFolder(char* out, std::size_t capacity) {
  backend_->HostFolder(out, capacity);
}

void IGraphicsWindow::PluginFolder(char* out, std::size_t capacity) {
  backend_->PluginFolder(out, capacity);
}

void IGraphicsWindow::AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) {
  if (capacity == 0) return;
  text[0] = '\0';
  backend_->AskForFile(text, capacity, mode, folder);
}

bool IGraphicsWindow::AskForColour(IColour& colour, const char* title) {
  return backend_->AskForColour(colour, title);
}

bool IGraphicsWindow::OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) {
  return backend_->OpenLink(url, title, confirmText, failText);
}
