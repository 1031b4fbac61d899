// The editor surface: owns the controls in painting order, carries values
// between them and the plug-in core, collects what needs painting, paints the
// controls and routes mouse and key input. Pixels come from the drawing layer
// (IGraphicsRaster), the window, timer and input from the editor window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/effect_editor.h"
#include "core/pointer_list.h"
#include "mouse_keys.h"
#include "paint_types.h"
#include "rectangle.h"

class IControl;
class IEffectBase;
class IParameter;

class IGraphicsBase : public IEffectEditor {
 public:
  // A frame rate of 0 or less becomes kDefaultFrameRate.
  IGraphicsBase(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate);

  // Drawing, provided by the drawing layer and the window.
  void PrepareDrawing() override = 0;
  // Copies this part of the backing bitmap to the screen.
  virtual bool PresentArea(const IRectangle& area) = 0;
  // blend may be none, meaning alpha compositing at full weight.
  virtual bool PaintBitmap(const IBitmapRef& ref, const IRectangle& destination, std::int32_t sourceX,
                           std::int32_t sourceY, const IBlendSpec* blend) = 0;
  virtual bool PaintRotated(const IBitmapRef& ref, std::int32_t centreX, std::int32_t centreY, double angle,
                            std::int32_t yOffset, const IBlendSpec* blend) = 0;
  virtual bool PaintRotatedMask(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top, std::int32_t x,
                                std::int32_t y, double angleDegrees, const IBlendSpec* blend) = 0;
  virtual bool PaintPoint(const IColour& colour, float x, float y, const IBlendSpec* blend) = 0;
  virtual bool PokePixel(const IColour& colour, std::int32_t x, std::int32_t y) = 0;
  virtual bool PaintLine(const IColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                         bool antialias) = 0;
  virtual bool PaintArc(const IColour& colour, float centreX, float centreY, float radius, float fromAngle,
                        float toAngle, const IBlendSpec* blend, bool antialias) = 0;
  virtual bool PaintCircle(const IColour& colour, float centreX, float centreY, float radius, const IBlendSpec* blend,
                           bool antialias) = 0;
  virtual bool PaintRectangle(const IColour& colour, const IRectangle& rectangle, const IBlendSpec* blend) = 0;
  virtual bool PaintText(const ITextStyle& style, const char* text, const IRectangle& rectangle) = 0;
  virtual IColour PeekPixel(std::int32_t x, std::int32_t y) = 0;
  virtual PixelWord* BackingPixels() = 0;
  // Forgets every control (the caller attaches new ones) and tells the core the new size.
  virtual void ResizeSurface(std::int32_t width, std::int32_t height);
  virtual bool IsWindowOpen() const { return EditorWindowHandle() != nullptr; }
  // Offers the user a text field (or a list, for a parameter with display texts) over the control.
  virtual void ShowValueEntry(IControl* control, IParameter* parameter) = 0;

  // Operating-system services for controls; without a window they answer nothing.
  // Each out text gets at most capacity bytes, terminator included.
  virtual void HostFolder(char* out, std::size_t capacity);
  virtual void PluginFolder(char* out, std::size_t capacity);
  // mode 1 asks for a file to save, any other mode for one to open.
  virtual void AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder);
  virtual bool AskForColour(IColour& colour, const char* title);
  virtual bool OpenLink(const char* url, const char* title, const char* confirmText, const char* failText);

  // The window, provided by the editor window.
  void* OpenEditorWindow(void* parentWindow) override = 0;
  void CloseEditorWindow() override = 0;
  virtual void* EditorWindowHandle() const = 0;

  // Deletes every control, last first.
  ~IGraphicsBase() override;

  // Artwork, provided by the drawing layer.
  virtual IBitmapRef LoadArtwork(std::int32_t resourceId, const char* name, std::int32_t frames) = 0;
  virtual IBitmapRef ScaleArtwork(const IBitmapRef& ref, std::int32_t width, std::int32_t height) = 0;
  virtual IBitmapRef CropArtwork(const IBitmapRef& ref, const IRectangle& rectangle) = 0;
  // Puts a bitmap control showing this artwork at index 0, under everything else.
  virtual void AttachBackdrop(std::int32_t resourceId, const char* name);
  virtual bool PaintVerticalLine(const IColour& colour, std::int32_t x, std::int32_t y1, std::int32_t y2);
  virtual bool PaintHorizontalLine(const IColour& colour, std::int32_t y, std::int32_t x1, std::int32_t x2);
  virtual void KeepArtwork(const IBitmapRef& ref) = 0;
  virtual void DropArtwork(const IBitmapRef& ref) = 0;

  IGraphicsBase(const IGraphicsBase&) = delete;
  IGraphicsBase& operator=(const IGraphicsBase&) = delete;

  // Size and timing.
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  std::int32_t PixelWidth() const override;
  std::int32_t PixelHeight() const override;
  // The scale the editor shows at, in percent of its own size. Controls keep
  // their rectangles, and get their input, in the 100 % layout.
  std::int32_t ScalePercent() const { return scalePercent_; }
  // The user's choice of scale, from a control; a window that can scale takes it.
  virtual void ChooseScale(std::int32_t /*percent*/) {}
  std::int32_t FrameRate() const { return frameRate_; }
  IEffectBase* Plug() const { return plug_; }

  // Controls. AddControl takes ownership and returns the new control's index,
  // or -1 (the control deleted) when the list cannot grow.
  std::int32_t AddControl(IControl* control);
  std::int32_t NumControls() const { return controls_.Count(); }
  IControl* ControlAt(std::int32_t index) const { return controls_.Get(index); }

  // Values from the plug-in core and the effect.
  void ShowParamValue(std::int32_t paramIndex, double value, bool isNormalized) override;
  void ShowControlValue(std::int32_t controlIndex, double value) override;
  void HideParamControls(std::int32_t paramIndex, bool hide);
  // Flags every control for paint, sending nothing to the plug-in.
  void MarkAllChanged();

  // Painting, driven by the window. CollectDirtyArea also tells observers of
  // changed controls; pass it an empty rectangle.
  bool CollectDirtyArea(IRectangle& area);
  bool PaintArea(const IRectangle& area);
  // frame is 1-based.
  bool DrawBitmapFrame(const IBitmapRef& ref, const IRectangle& rectangle, std::int32_t frame, const IBlendSpec* blend);
  // The area being painted; bitmap composites are clipped to it.
  const IRectangle& DrawingArea() const { return drawingArea_; }

  // Input, in editor coordinates, from the window.
  std::int32_t FindControlAt(std::int32_t x, std::int32_t y) const;
  void RouteMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void RouteMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void RouteMouseDrag(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  // True when the window must capture the mouse.
  bool RouteDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void RouteWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches);
  void RouteKey(std::int32_t x, std::int32_t y, std::int32_t keyCode);
  std::int32_t CaptureIndex() const { return captureIndex_; }

  static constexpr std::int32_t kDefaultFrameRate = 24;

 protected:
  void SetScalePercent(std::int32_t percent) { scalePercent_ = percent; }

 private:
  void ForgetMouse();

  PointerList<IControl> controls_{4096};
  IEffectBase* plug_;
  IRectangle drawingArea_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t frameRate_;
  std::int32_t scalePercent_ = 100;
  std::int32_t captureIndex_ = -1;
  std::int32_t lastX_ = 0;
  std::int32_t lastY_ = 0;
};
