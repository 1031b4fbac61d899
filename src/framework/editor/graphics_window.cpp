// The editor window's rules, shared by the Win32 and the X11 window.
#include "graphics_window.h"

#include "control.h"
#include "core/parameter.h"
#include "editor_window_factory.h"
#include "window_input.h"
#include "window_paths.h"

IGraphicsRaster* CreateEditorWindow(IEffectBase* plug, std::int32_t width, std::int32_t height,
                                    std::int32_t frameRate) {
  return new IGraphicsWindow(plug, width, height, frameRate);
}

std::int32_t IGraphicsWindow::openWindowCount_ = 0;
double IGraphicsWindow::timerFrameRate_ = IGraphicsBase::kDefaultFrameRate;

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow) {
  // Nothing to show without a host window to show it in, or without the backing bitmap.
  if (!parentWindow || !Backing() || !Backing()->GetPixels()) return nullptr;
  std::int32_t x = 0, y = 0, width = Width(), height = Height();
  if (editorWindow_) {
    NativeWindowPlacement(parentWindow, x, y, width, height);
    CloseEditorWindow();
  }
  if (openWindowCount_++ == 0 && !RegisterWindowClass(moduleInstance_)) {
    --openWindowCount_;
    return nullptr;
  }
  timerFrameRate_ = FrameRate();
  if (!CreateNativeWindow(parentWindow, x, y, width, height)) {
    if (--openWindowCount_ == 0) UnregisterWindowClass(moduleInstance_);
    return nullptr;
  }
  MarkAllChanged();
  return editorWindow_;
}

void IGraphicsWindow::CloseEditorWindow() {
  if (!editorWindow_) {
    // A window its host destroyed first could not take the class with it while it was going.
    if (openWindowCount_ == 0) UnregisterWindowClass(moduleInstance_);
    return;
  }
  TearDownValueEntry();
  DestroyNativeWindow();
  editorWindow_ = nullptr;
  if (--openWindowCount_ == 0) UnregisterWindowClass(moduleInstance_);
}

void IGraphicsWindow::ForgetDestroyedWindow() {
  // The popup, a child, went with it.
  if (!editorWindow_) return;
  TearDownValueEntry();
  editorWindow_ = nullptr;
  if (--openWindowCount_ == 0) UnregisterWindowClass(moduleInstance_);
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
      ValueEntryText(*valueEntry_.Parameter(), text, sizeof text);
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
  ValueEntryText(*parameter, text, sizeof text);
  const IRectangle& r = control->Rectangle();
  const bool created =
      parameter->CountDisplayTexts() > 0
          ? CreateDropDownList(PlaceDropDownList(r.left, r.top, r.right, r.bottom, LongestDisplayText(*parameter),
                                                 parameter->CountDisplayTexts()),
                               *parameter, DropDownSelection(*parameter, text))
          : CreateEditField(PlaceEditField(r.left, r.top, r.right, r.bottom), text);
  if (created) valueEntry_.Open(control, parameter);
}
