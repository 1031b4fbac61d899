// The editor window's stand-in outside Windows: no native window, but the same
// rules, driven by tests through the window's input operations. Painting lands
// in the backing bitmap, which the tests read back.
#include <algorithm>
#include <cstring>

#include "core/parameter.h"
#include "graphics_window.h"

struct NativeWindowState {
  char windowToken = 0;  // the addresses stand in for window handles
  char popupToken = 0;
  bool captured = false;
  // Twice the value entry's capacity. `WriteValueEntryText` still truncates to this buffer's size
  // less one, keeping room for the terminator.
  char popupText[kValueEntryTextCapacity * 2] = {};
};

IGraphicsWindow::IGraphicsWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : IGraphicsRaster(plug, width, height, frameRate), native_(new NativeWindowState) {}

// Closing comes before freeing `native_`, so anything the close reaches in the native state still
// exists.
IGraphicsWindow::~IGraphicsWindow() {
  CloseEditorWindow();
  delete native_;
}

bool IGraphicsWindow::IsEditorOffered() const {
  return false;  // no window a host could hold yet
}

bool IGraphicsWindow::RegisterWindowClass(ModuleHandle) {
  return true;
}

void IGraphicsWindow::UnregisterWindowClass(ModuleHandle) {}

// Ignores the parent and placement and never fails. The handle becomes the address of
// `windowToken`, so `IsWindowOpen` turns true.
bool IGraphicsWindow::CreateNativeWindow(void*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  editorWindow_ = &native_->windowToken;
  return true;
}

void IGraphicsWindow::DestroyNativeWindow() {
  native_->captured = false;
}

// Always reports the origin with the surface's own width and height.
void IGraphicsWindow::NativeWindowPlacement(void*, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                            std::int32_t& height) const {
  x = 0;
  y = 0;
  width = Width();
  height = Height();
}

void IGraphicsWindow::GrowNativeWindows(std::int32_t, std::int32_t) {}

// Paints into the backing bitmap at once, with no message queue in between.
void IGraphicsWindow::RepaintNow(const IRectangle& area) {
  OnPaint(area);
}

// Copies nothing. It reports success just while a window handle is set.
bool IGraphicsWindow::PresentArea(const IRectangle&) {
  return editorWindow_ != nullptr;
}

void IGraphicsWindow::CaptureMouse() {
  native_->captured = true;
}

void IGraphicsWindow::ReleaseMouse() {
  native_->captured = false;
}

bool IGraphicsWindow::HoldsMouse() const {
  return native_->captured;
}

// `popupWindow_` is set before the text is written, because `WriteValueEntryText` does nothing
// while it is null.
bool IGraphicsWindow::CreateEditField(const PopupPlacement&, const char* text) {
  popupWindow_ = &native_->popupToken;
  WriteValueEntryText(text);
  return true;
}

// The list shows the chosen entry's display text. A negative selection shows empty text.
bool IGraphicsWindow::CreateDropDownList(const PopupPlacement&, const IParameter& parameter, std::int32_t selection) {
  popupWindow_ = &native_->popupToken;
  WriteValueEntryText(selection >= 0 ? parameter.FindDisplayText(selection) : "");
  return true;
}

void IGraphicsWindow::DestroyPopup() {
  native_->popupText[0] = '\0';
}

// Whenever `capacity` is above zero, `out` is terminated. It is empty without a popup, and longer
// text is cut: with capacity 4, "12.5dB" reads back as "12.".
void IGraphicsWindow::ReadValueEntryText(char* out, std::size_t capacity) const {
  if (capacity == 0) return;
  out[0] = '\0';
  if (!popupWindow_) return;
  const std::size_t length = std::min(std::strlen(native_->popupText), capacity - 1);
  std::memcpy(out, native_->popupText, length);
  out[length] = '\0';
}

// A null text is ignored.
void IGraphicsWindow::WriteValueEntryText(const char* text) {
  if (!popupWindow_ || !text) return;
  const std::size_t length = std::min(std::strlen(text), sizeof native_->popupText - 1);
  std::memcpy(native_->popupText, text, length);
  native_->popupText[length] = '\0';
}

void IGraphicsWindow::ReleaseTextFont() {}

// Returns true only for a null text, which has nothing to draw. Any real text returns false.
bool IGraphicsWindow::PaintText(const ITextStyle&, const char* text, const IRectangle&) {
  return text == nullptr;  // the stand-in has no fonts: nothing drawn
}

void IGraphicsWindow::HostFolder(char* out, std::size_t capacity) {
  if (capacity > 0) out[0] = '\0';
}

void IGraphicsWindow::PluginFolder(char* out, std::size_t capacity) {
  if (capacity > 0) out[0] = '\0';
}

// An empty text means no file was chosen.
void IGraphicsWindow::AskForFile(char* text, std::size_t capacity, std::int32_t, const char*) {
  if (capacity > 0) text[0] = '\0';
}

bool IGraphicsWindow::AskForColour(IColour&, const char*) {
  return false;
}

bool IGraphicsWindow::OpenLink(const char*, const char*, const char*, const char*) {
  return false;
}
