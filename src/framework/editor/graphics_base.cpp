/*
 * Implements the editor surface's shared logic. Controls live in controls_ in painting order:
 * index 0 paints first and lies underneath, while hit testing walks from the last index down, so
 * the topmost control wins. The window calls CollectDirtyArea, then PaintArea with the area it
 * gathered. Mouse input passes through RouteMouseDown, RouteMouseDrag and RouteMouseUp, which keep
 * the pressed control in captureIndex_ and open and close the plug-in's edits. The
 * operating-system services at the end answer empty or false.
 */
#include "graphics_base.h"

#include "bitmap_control.h"
#include "control.h"
#include "core/effect_base.h"
#include "editor_scale.h"

IGraphicsBase::IGraphicsBase(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : plug_(plug), width_(width), height_(height), frameRate_(frameRate > 0 ? frameRate : kDefaultFrameRate) {}

std::int32_t IGraphicsBase::PixelWidth() const {
  // Rounds half up: a width of 301 at 150 % is 451.5, so 452 pixels.
  return ScaledLength(width_, scalePercent_);
}

std::int32_t IGraphicsBase::PixelHeight() const {
  return ScaledLength(height_, scalePercent_);
}

IGraphicsBase::~IGraphicsBase() {
  controls_.DeleteAll();
}

std::int32_t IGraphicsBase::AddControl(IControl* control) {
  if (!control) return -1;
  // A control the list cannot take is deleted here, so after -1 the caller must not use its
  // pointer.
  if (!controls_.Add(control)) {
    delete control;
    return -1;
  }
  return controls_.Count() - 1;
}

void IGraphicsBase::AttachBackdrop(std::int32_t resourceId, const char* name) {
  const IBitmapRef artwork = LoadArtwork(resourceId, name, 1);
  // The backdrop has no parameter (-1), sits at 0,0 and replaces the pixels under it; at index 0
  // it paints before everything else, and it is deleted if the insert fails.
  auto* backdrop = new IBitmapControl(plug_, 0, 0, -1, artwork, BlendKindReplace);
  if (!controls_.Insert(0, backdrop)) delete backdrop;
}

void IGraphicsBase::ShowParamValue(std::int32_t paramIndex, double value, bool isNormalized) {
  if (!isNormalized) {
    const IParameter* param = plug_ ? plug_->ParamAt(paramIndex) : nullptr;
    if (!param) return;
    // Plain values are normalised through the parameter; with no plug-in or an unknown index the
    // update is dropped.
    value = param->ToNormalized(value);
  }
  const std::int32_t count = controls_.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    IControl* control = controls_.Get(i);
    // Every control bound to the parameter gets the value, so several controls can show one
    // parameter.
    if (control->ParamIndex() == paramIndex) control->TakeValueFromPlug(value);
  }
}

void IGraphicsBase::ShowControlValue(std::int32_t controlIndex, double value) {
  if (IControl* control = controls_.Get(controlIndex)) control->TakeValueFromPlug(value);
}

void IGraphicsBase::HideParamControls(std::int32_t paramIndex, bool hide) {
  const std::int32_t count = controls_.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    IControl* control = controls_.Get(i);
    if (control->ParamIndex() == paramIndex) control->SetHidden(hide);
  }
}

void IGraphicsBase::MarkAllChanged() {
  const std::int32_t count = controls_.Count();
  for (std::int32_t i = 0; i < count; ++i) controls_.Get(i)->MarkChanged(false);
}

bool IGraphicsBase::CollectDirtyArea(IRectangle& area) {
  bool dirty = false;
  const std::int32_t count = controls_.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    IControl* control = controls_.Get(i);
    // Observers of each changed control are told here, on the window's collection pass.
    control->NotifyIfChanged();
    // Hidden controls count too: what they covered must be repainted.
    if (control->NeedsPaint()) {
      area = Union(area, control->Rectangle());
      dirty = true;
    }
  }
  return dirty;
}

bool IGraphicsBase::PaintArea(const IRectangle& area) {
  const std::int32_t count = controls_.Count();
  // With no controls, nothing is drawn or presented and the call reports success.
  if (count == 0) return true;
  drawingArea_ = area;
  for (std::int32_t i = 0; i < count; ++i) {
    IControl* control = controls_.Get(i);
    if (!control->IsHidden() && Overlaps(control->Rectangle(), area)) control->DrawSelf(*this);
    // Every control is marked painted, drawn or not, which clears its paint flag unless a
    // paint-again request is pending.
    control->MarkPainted();
  }
  return PresentArea(area);
}

bool IGraphicsBase::DrawBitmapFrame(const IBitmapRef& ref, const IRectangle& rectangle, std::int32_t frame,
                                    const IBlendSpec* blend) {
  std::int32_t sourceRow = 0;
  if (ref.frames > 1 && frame > 1)
    sourceRow = static_cast<std::int32_t>(double(ref.height) * double(frame - 1) / double(ref.frames) + 0.5);
  return PaintBitmap(ref, rectangle, 0, sourceRow, blend);
}

std::int32_t IGraphicsBase::FindControlAt(std::int32_t x, std::int32_t y) const {
  // While a control holds the mouse, every lookup returns it, wherever the mouse is.
  if (captureIndex_ >= 0) return captureIndex_;
  for (std::int32_t i = controls_.Count() - 1; i >= 0; --i) {
    const IControl* control = controls_.Get(i);
    // Hidden and greyed controls are skipped, so the press falls to whatever lies beneath them.
    if (control->IsHidden() || control->IsGreyed()) continue;
    if (control->HitTest(x, y)) return i;
  }
  return -1;
}

void IGraphicsBase::ForgetMouse() {
  captureIndex_ = -1;
  lastX_ = -1;
  lastY_ = -1;
}

void IGraphicsBase::RouteMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  // Any earlier capture is dropped first, so the search below goes by position.
  ForgetMouse();
  const std::int32_t index = FindControlAt(x, y);
  if (index < 0) return;
  captureIndex_ = index;
  lastX_ = x;
  lastY_ = y;
  IControl* control = controls_.Get(index);
  // A left press begins an edit, before the press can change the value; a
  // right press asks for value entry, whose commit is a gesture of its own.
  if (!keys.R && control->ParamIndex() >= 0 && plug_) plug_->BeginEditFromGUI(control->ParamIndex());
  control->HandleMouseDown(x, y, keys);
}

void IGraphicsBase::RouteMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  // Found before the capture is dropped, so the captured control gets its release wherever the mouse is.
  const std::int32_t index = FindControlAt(x, y);
  ForgetMouse();
  if (index < 0) return;
  IControl* control = controls_.Get(index);
  control->HandleMouseUp(x, y, keys);
  // The plug-in's edit is closed after the control has handled the release.
  if (control->ParamIndex() >= 0 && plug_) plug_->EndEditFromGUI(control->ParamIndex());
}

void IGraphicsBase::RouteMouseDrag(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  if (captureIndex_ < 0) return;
  // A repeat of the last position sends nothing; otherwise the control gets the step since the
  // last event, so moving from 10,20 to 13,18 gives dX 3 and dY -2.
  if (x == lastX_ && y == lastY_) return;
  const std::int32_t dX = x - lastX_;
  const std::int32_t dY = y - lastY_;
  lastX_ = x;
  lastY_ = y;
  if (IControl* control = controls_.Get(captureIndex_)) control->HandleMouseDrag(x, y, dX, dY, keys);
}

bool IGraphicsBase::RouteDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  ForgetMouse();
  const std::int32_t index = FindControlAt(x, y);
  if (index < 0) return false;
  IControl* control = controls_.Get(index);
  // A control that does not treat a double click as a press just handles it and takes no capture;
  // the others get a press with capture, so the next mouse-up closes their edit.
  if (!control->DoubleClickActsAsPress()) {
    control->HandleDoubleClick(x, y, keys);
    return false;
  }
  captureIndex_ = index;
  lastX_ = x;
  lastY_ = y;
  if (control->ParamIndex() >= 0 && plug_) plug_->BeginEditFromGUI(control->ParamIndex());
  control->HandleMouseDown(x, y, keys);
  return true;
}

void IGraphicsBase::RouteWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches) {
  // An index of -1 makes Get return none, so wheel input over empty space is dropped.
  if (IControl* control = controls_.Get(FindControlAt(x, y))) control->HandleWheel(x, y, keys, notches);
}

void IGraphicsBase::RouteKey(std::int32_t x, std::int32_t y, std::int32_t keyCode) {
  if (IControl* control = controls_.Get(FindControlAt(x, y))) control->HandleKey(x, y, keyCode);
}

void IGraphicsBase::ResizeSurface(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
  // The capture is dropped because the controls it indexes are deleted next.
  ForgetMouse();
  controls_.DeleteAll();
  if (plug_) plug_->UpdateEditorRect(width, height);
}

bool IGraphicsBase::PaintVerticalLine(const IColour& colour, std::int32_t x, std::int32_t y1, std::int32_t y2) {
  const IBlendSpec replace{BlendKindReplace, 1.0f};
  // Straight lines replace the pixels at full weight, without antialiasing.
  return PaintLine(colour, float(x), float(y1), float(x), float(y2), &replace, false);
}

bool IGraphicsBase::PaintHorizontalLine(const IColour& colour, std::int32_t y, std::int32_t x1, std::int32_t x2) {
  const IBlendSpec replace{BlendKindReplace, 1.0f};
  return PaintLine(colour, float(x1), float(y), float(x2), float(y), &replace, false);
}

void IGraphicsBase::HostFolder(char* out, std::size_t capacity) {
  // With no window, no folder is known; out becomes an empty text when it has room for one.
  if (out && capacity > 0) out[0] = '\0';
}

void IGraphicsBase::PluginFolder(char* out, std::size_t capacity) {
  if (out && capacity > 0) out[0] = '\0';
}

void IGraphicsBase::AskForFile(char* text, std::size_t capacity, std::int32_t /*mode*/, const char* /*folder*/) {
  if (text && capacity > 0) text[0] = '\0';
}

bool IGraphicsBase::AskForColour(IColour& /*colour*/, const char* /*title*/) {
  return false;
}

bool IGraphicsBase::OpenLink(const char* /*url*/, const char* /*title*/, const char* /*confirmText*/,
                             const char* /*failText*/) {
  return false;
}
