// The drawing layer: a backing bitmap of the whole editor that controls paint
// into before the window shows a part of it, artwork shared by every editor in
// the process, bitmap compositing clipped to the area being painted, drawing
// primitives.
#pragma once

#include <cstdint>

#include "bitmap.h"
#include "graphics_base.h"

// The opacity and bitmap-library mode a blend setting stands for.
struct BlendTranslation {
  float opacity;
  BlendMode mode;
};
BlendTranslation TranslateBlend(const IBlendSpec* blend);

class IGraphicsRaster : public IGraphicsBase {
 public:
  IGraphicsRaster(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate);
  ~IGraphicsRaster() override;

  void PrepareDrawing() override;
  bool PaintBitmap(const IBitmapRef& ref, const IRectangle& destination, std::int32_t sourceX, std::int32_t sourceY,
                   const IBlendSpec* blend) override;
  bool PaintRotated(const IBitmapRef& ref, std::int32_t centreX, std::int32_t centreY, double angle,
                    std::int32_t yOffset, const IBlendSpec* blend) override;
  bool PaintRotatedMask(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top, std::int32_t x,
                        std::int32_t y, double angleDegrees, const IBlendSpec* blend) override;
  bool PaintPoint(const IColour& colour, float x, float y, const IBlendSpec* blend) override;
  bool PokePixel(const IColour& colour, std::int32_t x, std::int32_t y) override;
  bool PaintLine(const IColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                 bool antialias) override;
  bool PaintArc(const IColour& colour, float centreX, float centreY, float radius, float fromAngle, float toAngle,
                const IBlendSpec* blend, bool antialias) override;
  bool PaintCircle(const IColour& colour, float centreX, float centreY, float radius, const IBlendSpec* blend,
                   bool antialias) override;
  bool PaintRectangle(const IColour& colour, const IRectangle& rectangle, const IBlendSpec* blend) override;
  IColour PeekPixel(std::int32_t x, std::int32_t y) override;
  PixelWord* BackingPixels() override;
  void ResizeSurface(std::int32_t width, std::int32_t height) override;

  IBitmapRef LoadArtwork(std::int32_t resourceId, const char* name, std::int32_t frames) override;
  IBitmapRef ScaleArtwork(const IBitmapRef& ref, std::int32_t width, std::int32_t height) override;
  IBitmapRef CropArtwork(const IBitmapRef& ref, const IRectangle& rectangle) override;
  bool PaintVerticalLine(const IColour& colour, std::int32_t x, std::int32_t y1, std::int32_t y2) override;
  bool PaintHorizontalLine(const IColour& colour, std::int32_t y, std::int32_t x1, std::int32_t x2) override;
  void KeepArtwork(const IBitmapRef& ref) override;
  void DropArtwork(const IBitmapRef& ref) override;

  // Decodes one artwork resource of the plug-in module; the extension of name
  // picks the decoder. None when it cannot. The window provides it.
  virtual Bitmap* DecodeArtwork(std::int32_t resourceId, const char* name) = 0;

  // False once an artwork could not be decoded: such an editor would show
  // holes, so it is not offered to hosts.
  bool IsEditorOffered() const override { return artworkComplete_; }

  // The plug-in library whose resources hold the artwork and whose handle
  // registers the window class. Set by the effect before it loads artwork.
  void SetModuleInstance(ModuleHandle module) { moduleInstance_ = module; }
  ModuleHandle ModuleInstance() const { return moduleInstance_; }

  // The editor's off-screen image, at the editor's pixel size; none before PrepareDrawing.
  SystemBitmap* Backing() const { return backing_; }

  // How the picture of an artwork resource at another scale is found: that
  // picture's resource id and file name, or an id of -1 when there is none
  // (the 100 % picture is then stretched). Set by the effect with its artwork.
  struct ScaledArtwork {
    std::int32_t resourceId;
    const char* name;
  };
  using ScaledArtworkFinder = ScaledArtwork (*)(std::int32_t resourceId, std::int32_t scalePercent);
  void SetScaledArtworkFinder(ScaledArtworkFinder finder) { scaledArtworkFinder_ = finder; }
  // Shows the editor at this scale from now on: a backing bitmap of the new
  // size, every control to be painted again. That scale's artwork is decoded
  // when first painted, once per process.
  void Rescale(std::int32_t percent);

 protected:
  ModuleHandle moduleInstance_ = nullptr;

 private:
  // The picture to paint for ref at the editor's scale: the scale's own artwork, or none.
  IBitmapRef ScaledPicture(const IBitmapRef& ref);
  // The drawing area in pixels.
  IRectangle PixelDrawingArea() const;
  bool PaintRotatedMaskPixels(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top, std::int32_t x,
                              std::int32_t y, double angleDegrees, const IBlendSpec* blend);
  // A vertical or horizontal line of layout pixels at a scale other than 100 %.
  bool PaintScaledLine(const IColour& colour, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

  ScaledArtworkFinder scaledArtworkFinder_ = nullptr;
  SystemBitmap* backing_ = nullptr;
  MemoryBitmap* scratch_ = nullptr;
  bool artworkComplete_ = true;
};
