/*
 * Draws everything into one backing bitmap at the editor's pixel size, turning layout coordinates
 * into pixels by the current scale percent. PrepareDrawing creates that backing bitmap and a
 * scratch bitmap. Rescale and ResizeSurface resize the backing bitmap once it exists. Artwork is
 * decoded through the process-wide ArtworkCache keyed by resource id. At scales other than 100 % a
 * finder callback names each resource's own picture for that scale, and without one the 100 %
 * picture is stretched with bilinear filtering. Each blend setting passes through TranslateBlend
 * into an opacity and a bitmap-library mode, and rotated masks are composed in the scratch bitmap
 * before being blitted.
 */
#include "graphics_raster.h"

#include "artwork_cache.h"
#include "editor_scale.h"

// The weight becomes the opacity. A null blend means full opacity with source alpha. Replace is
// the only kind that drops BlendUseSourceAlpha, so its pixels overwrite the backing whatever their
// alpha.
BlendTranslation TranslateBlend(const IBlendSpec* blend) {
  if (!blend) return {1.0f, BlendCopy | BlendUseSourceAlpha};
  switch (blend->kind) {
    case BlendKindReplace:
      return {blend->weight, BlendCopy};
    case BlendKindAdd:
      return {blend->weight, BlendAdd | BlendUseSourceAlpha};
    case BlendKindDodge:
      return {blend->weight, BlendDodge | BlendUseSourceAlpha};
    default:  // BlendKindNone and unknown kinds
      return {blend->weight, BlendCopy | BlendUseSourceAlpha};
  }
}

IGraphicsRaster::IGraphicsRaster(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : IGraphicsBase(plug, width, height, frameRate) {}

// Both bitmaps are owned here and may still be null, which delete accepts.
IGraphicsRaster::~IGraphicsRaster() {
  delete backing_;
  delete scratch_;
}

// Creates each bitmap only when missing, so repeated calls keep the existing ones; the backing
// bitmap takes the pixel size current at the time of the call.
void IGraphicsRaster::PrepareDrawing() {
  if (!backing_) backing_ = new SystemBitmap(PixelWidth(), PixelHeight());
  if (!scratch_) scratch_ = new MemoryBitmap();
}

// The early return spares every control a repaint when the scale is unchanged. A backing bitmap
// not yet created gets the new size from PrepareDrawing instead.
void IGraphicsRaster::Rescale(std::int32_t percent) {
  if (percent == ScalePercent()) return;
  SetScalePercent(percent);
  if (backing_) backing_->Resize(PixelWidth(), PixelHeight());
  MarkAllChanged();
}

// Gives an empty ref when ref has a negative id, no finder is set, the finder answers a negative
// id, or decoding fails. The size comes from the scaled bitmap and the frame count from ref.
IBitmapRef IGraphicsRaster::ScaledPicture(const IBitmapRef& ref) {
  if (ref.resourceId < 0 || !scaledArtworkFinder_) return {};
  const ScaledArtwork found = scaledArtworkFinder_(ref.resourceId, ScalePercent());
  if (found.resourceId < 0) return {};
  Bitmap* bitmap = ArtworkCache::Instance().FindOrDecode(found.resourceId,
                                                         [&] { return DecodeArtwork(found.resourceId, found.name); });
  if (!bitmap) return {};
  return {bitmap, bitmap->GetWidth(), bitmap->GetHeight(), ref.frames, found.resourceId};
}

IRectangle IGraphicsRaster::PixelDrawingArea() const {
  return ScaledRectangle(DrawingArea(), ScalePercent());
}

PixelWord* IGraphicsRaster::BackingPixels() {
  return backing_ ? backing_->GetPixels() : nullptr;
}

void IGraphicsRaster::ResizeSurface(std::int32_t width, std::int32_t height) {
  IGraphicsBase::ResizeSurface(width, height);
  if (backing_) backing_->Resize(PixelWidth(), PixelHeight());
}

// At 100 % the destination is clipped to the drawing area and the source origin moves by the
// amount clipped: destination left 10, clip left 30 gives sx = sourceX + 20.
bool IGraphicsRaster::PaintBitmap(const IBitmapRef& ref, const IRectangle& destination, std::int32_t sourceX,
                                  std::int32_t sourceY, const IBlendSpec* blend) {
  const std::int32_t percent = ScalePercent();
  const BlendTranslation t = TranslateBlend(blend);
  if (percent == 100) {
    const IRectangle r = Intersection(destination, DrawingArea());
    if (r.IsEmpty()) return true;
    const std::int32_t sx = sourceX + (r.left - destination.left);
    const std::int32_t sy = sourceY + (r.top - destination.top);
    BlitBitmapArea(backing_, ref.bitmap, r.left, r.top, sx, sy, r.Width(), r.Height(), t.opacity, t.mode);
    return true;
  }
  // In pixels: the place scaled corner by corner, the picture from the scale's own artwork.
  const IRectangle place = ScaledRectangle(destination, percent);
  const IRectangle r = Intersection(place, PixelDrawingArea());
  if (r.IsEmpty()) return true;
  const IBitmapRef picture = ScaledPicture(ref);
  if (picture.bitmap) {
    // The source origin is scaled like the place, then shifted by the pixel clip: at 150 %,
    // sourceX 40 becomes 60 plus r.left - place.left.
    const std::int32_t sx = ScaledLength(sourceX, percent) + (r.left - place.left);
    const std::int32_t sy = ScaledLength(sourceY, percent) + (r.top - place.top);
    BlitBitmapArea(backing_, picture.bitmap, r.left, r.top, sx, sy, r.Width(), r.Height(), t.opacity, t.mode);
    return true;
  }
  // No picture at this scale: the 100 % one stretched, rather than a hole.
  const float toSource = 100.0f / float(percent);
  ScaleBlitBitmap(backing_, ref.bitmap, r.left, r.top, r.Width(), r.Height(),
                  float(sourceX) + float(r.left - place.left) * toSource,
                  float(sourceY) + float(r.top - place.top) * toSource, float(r.Width()) * toSource,
                  float(r.Height()) * toSource, t.opacity, t.mode | BlendFilterBilinear);
  return true;
}

// The picture is centred on the scaled centre using the drawn picture's own width and height. A
// fallback 100 % picture keeps its unscaled size. angle is passed through as given, whereas
// PaintRotatedMask converts degrees itself.
bool IGraphicsRaster::PaintRotated(const IBitmapRef& ref, std::int32_t centreX, std::int32_t centreY, double angle,
                                   std::int32_t yOffset, const IBlendSpec* blend) {
  const std::int32_t percent = ScalePercent();
  const IBitmapRef picture = percent == 100 ? ref : ScaledPicture(ref);
  const IBitmapRef& drawn = picture.bitmap ? picture : ref;
  const std::int32_t w = drawn.width;
  const std::int32_t h = drawn.height;
  const BlendTranslation t = TranslateBlend(blend);
  RotateBlitBitmap(backing_, drawn.bitmap, ScaledLength(centreX, percent) - w / 2,
                   ScaledLength(centreY, percent) - h / 2, w, h, 0.0f, 0.0f, float(w), float(h), float(angle), false,
                   t.opacity, t.mode | BlendFilterBilinear, 0.0f, float(ScaledLength(yOffset, percent)));
  return true;
}

// The scaled pictures are used only when all three exist; otherwise all three originals are drawn,
// so their sizes stay consistent with one another. The position is scaled in both cases.
bool IGraphicsRaster::PaintRotatedMask(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top,
                                       std::int32_t x, std::int32_t y, double angleDegrees, const IBlendSpec* blend) {
  if (!scratch_) scratch_ = new MemoryBitmap();
  const std::int32_t percent = ScalePercent();
  if (percent != 100) {
    // Each picture at the scale's size, where it has one; the place in pixels.
    const IBitmapRef scaledBase = ScaledPicture(base), scaledMask = ScaledPicture(mask), scaledTop = ScaledPicture(top);
    if (scaledBase.bitmap && scaledMask.bitmap && scaledTop.bitmap) {
      return PaintRotatedMaskPixels(scaledBase, scaledMask, scaledTop, ScaledLength(x, percent),
                                    ScaledLength(y, percent), angleDegrees, blend);
    }
  }
  return PaintRotatedMaskPixels(base, mask, top, ScaledLength(x, percent), ScaledLength(y, percent), angleDegrees,
                                blend);
}

// Every step takes its size from base: the scratch bitmap receives a copy of base, then the
// rotated mask is added into it and the rotated top copied over it. The result is clipped to the
// pixel drawing area and blitted into the backing bitmap with the caller's blend.
bool IGraphicsRaster::PaintRotatedMaskPixels(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top,
                                             std::int32_t x, std::int32_t y, double angleDegrees,
                                             const IBlendSpec* blend) {
  const std::int32_t w = base.width;
  const std::int32_t h = base.height;
  // Multiplies by pi / 180 to turn degrees into radians.
  const double radians = angleDegrees * 0.017453292519943295;
  // An odd width has its centre on a half pixel, so both rotations shift half a pixel left.
  const float offsetX = (w % 2 != 0) ? -0.5f : 0.0f;
  CopyBitmap(scratch_, base.bitmap);
  MaskFillRectangle(scratch_, 0, 0, w, h, 0xFFFFFF, 0);
  RotateBlitBitmap(scratch_, mask.bitmap, 0, 0, w, h, 0.0f, 0.0f, float(w), float(h), float(radians), true, 1.0f,
                   BlendAdd | BlendFilterBilinear | BlendUseSourceAlpha, offsetX, 0.0f);
  RotateBlitBitmap(scratch_, top.bitmap, 0, 0, w, h, 0.0f, 0.0f, float(w), float(h), float(radians), true, 1.0f,
                   BlendCopy | BlendFilterBilinear | BlendUseSourceAlpha, offsetX, 0.0f);
  // The source starts where the clip cut the place: x = -5 clipped to 0 reads scratch from column
  // 5.
  const IRectangle r = Intersection({x, y, x + w, y + h}, PixelDrawingArea());
  const BlendTranslation t = TranslateBlend(blend);
  BlitBitmapArea(backing_, scratch_, r.left, r.top, r.left - x, r.top - y, r.Width(), r.Height(), t.opacity, t.mode);
  return true;
}

// Rounds to the nearest pixel: x 10.3 at 150 % gives 15.45 + 0.5, so column 15.
bool IGraphicsRaster::PaintPoint(const IColour& colour, float x, float y, const IBlendSpec* blend) {
  const BlendTranslation t = TranslateBlend(blend);
  const float f = float(ScalePercent()) / 100.0f;
  PlotPixel(backing_, std::int32_t(x * f + 0.5f), std::int32_t(y * f + 0.5f), PackColour(colour), t.opacity, t.mode);
  return true;
}

// Bounds are checked in layout units, then the layout pixel's whole cell is filled, limited to the
// backing bitmap's size. It returns true even when nothing is written.
bool IGraphicsRaster::PokePixel(const IColour& colour, std::int32_t x, std::int32_t y) {
  PixelWord* pixels = BackingPixels();
  // Guarded here although callers keep inside the editor: a stray store would corrupt the heap.
  if (!pixels || x < 0 || y < 0 || x >= Width() || y >= Height()) return true;
  // The layout pixel's whole cell at the editor's scale.
  const IRectangle cell = ScaledRectangle({x, y, x + 1, y + 1}, ScalePercent());
  for (std::int32_t py = cell.top; py < cell.bottom && py < backing_->GetHeight(); ++py) {
    for (std::int32_t px = cell.left; px < cell.right && px < backing_->GetWidth(); ++px)
      pixels[px + py * backing_->GetRowStride()] = PackColour(colour);
  }
  return true;
}

// Unlike PaintPoint, the scaled ends are truncated toward zero, not rounded.
bool IGraphicsRaster::PaintLine(const IColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                                bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  const float f = float(ScalePercent()) / 100.0f;
  DrawLine(backing_, std::int32_t(x1 * f), std::int32_t(y1 * f), std::int32_t(x2 * f), std::int32_t(y2 * f),
           PackColour(colour), t.opacity, t.mode, antialias);
  return true;
}

bool IGraphicsRaster::PaintArc(const IColour& colour, float centreX, float centreY, float radius, float fromAngle,
                               float toAngle, const IBlendSpec* blend, bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  const float f = float(ScalePercent()) / 100.0f;
  DrawArc(backing_, centreX * f, centreY * f, radius * f, fromAngle, toAngle, PackColour(colour), t.opacity, t.mode,
          antialias);
  return true;
}

bool IGraphicsRaster::PaintCircle(const IColour& colour, float centreX, float centreY, float radius,
                                  const IBlendSpec* blend, bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  const float f = float(ScalePercent()) / 100.0f;
  DrawCircle(backing_, centreX * f, centreY * f, radius * f, PackColour(colour), t.opacity, t.mode, antialias);
  return true;
}

bool IGraphicsRaster::PaintRectangle(const IColour& colour, const IRectangle& rectangle, const IBlendSpec* blend) {
  const BlendTranslation t = TranslateBlend(blend);
  const IRectangle r = ScaledRectangle(rectangle, ScalePercent());
  FillRectangle(backing_, r.left, r.top, r.Width(), r.Height(), PackColour(colour), t.opacity, t.mode);
  return true;
}

// Reads the pixel at the scaled position, the top-left corner of that layout pixel's cell.
IColour IGraphicsRaster::PeekPixel(std::int32_t x, std::int32_t y) {
  return UnpackColour(ReadPixel(backing_, ScaledLength(x, ScalePercent()), ScaledLength(y, ScalePercent())));
}

// At other scales the line is filled cell by cell through PaintScaledLine. At 100 % all three
// coordinates are clamped into the editor, so y1 = -5, y2 = 3 paints rows 0 to 3, and y1 greater
// than y2 paints nothing.
bool IGraphicsRaster::PaintVerticalLine(const IColour& colour, std::int32_t x, std::int32_t y1, std::int32_t y2) {
  if (ScalePercent() != 100) return PaintScaledLine(colour, x, y1, x, y2);
  PixelWord* pixels = BackingPixels();
  if (!pixels || Width() <= 0 || Height() <= 0) return true;
  const auto clamp = [](std::int32_t v, std::int32_t high) { return v < 0 ? 0 : (v > high ? high : v); };
  x = clamp(x, Width() - 1);
  y1 = clamp(y1, Height() - 1);
  y2 = clamp(y2, Height() - 1);
  const PixelWord packed = PackColour(colour);
  const std::int32_t stride = backing_->GetRowStride();
  for (std::int32_t y = y1; y <= y2; ++y) pixels[x + y * stride] = packed;
  return true;
}

// Same clamping as PaintVerticalLine, writing along a single row.
bool IGraphicsRaster::PaintHorizontalLine(const IColour& colour, std::int32_t y, std::int32_t x1, std::int32_t x2) {
  if (ScalePercent() != 100) return PaintScaledLine(colour, x1, y, x2, y);
  PixelWord* pixels = BackingPixels();
  if (!pixels || Width() <= 0 || Height() <= 0) return true;
  const auto clamp = [](std::int32_t v, std::int32_t high) { return v < 0 ? 0 : (v > high ? high : v); };
  y = clamp(y, Height() - 1);
  x1 = clamp(x1, Width() - 1);
  x2 = clamp(x2, Width() - 1);
  const PixelWord packed = PackColour(colour);
  PixelWord* row = pixels + y * backing_->GetRowStride();
  for (std::int32_t x = x1; x <= x2; ++x) row[x] = packed;
  return true;
}

// Orders and clamps the ends, and the + 1 makes right and bottom exclusive: x 4 to 2 at y 7
// becomes span {2, 7, 5, 8}. The fill is always opaque copy.
bool IGraphicsRaster::PaintScaledLine(const IColour& colour, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                      std::int32_t y2) {
  // The layout pixels' cells, kept inside the editor.
  const auto clamp = [](std::int32_t v, std::int32_t high) { return v < 0 ? 0 : (v > high ? high : v); };
  const IRectangle span{clamp(x1 < x2 ? x1 : x2, Width() - 1), clamp(y1 < y2 ? y1 : y2, Height() - 1),
                        clamp(x1 < x2 ? x2 : x1, Width() - 1) + 1, clamp(y1 < y2 ? y2 : y1, Height() - 1) + 1};
  if (!BackingPixels() || Width() <= 0 || Height() <= 0) return true;
  const IRectangle r = ScaledRectangle(span, ScalePercent());
  FillRectangle(backing_, r.left, r.top, r.Width(), r.Height(), PackColour(colour), 1.0f, BlendCopy);
  return true;
}

// A frame count below 1 becomes 1. A failed decode keeps the id with a null bitmap and clears
// artworkComplete_, which nothing here sets back.
IBitmapRef IGraphicsRaster::LoadArtwork(std::int32_t resourceId, const char* name, std::int32_t frames) {
  Bitmap* bitmap = ArtworkCache::Instance().FindOrDecode(resourceId, [&] { return DecodeArtwork(resourceId, name); });
  if (frames < 1) frames = 1;
  if (!bitmap) {
    // The editor would show holes where this artwork belongs: it is not offered to hosts.
    artworkComplete_ = false;
    return {nullptr, 0, 0, frames, resourceId};
  }
  return {bitmap, bitmap->GetWidth(), bitmap->GetHeight(), frames, resourceId};
}

// Bilinear stretch into a new bitmap handed to the cache; if Keep refuses it, an empty ref comes
// back with the frame count kept.
IBitmapRef IGraphicsRaster::ScaleArtwork(const IBitmapRef& ref, std::int32_t width, std::int32_t height) {
  auto* scaled = new MemoryBitmap(width, height);
  ScaleBlitBitmap(scaled, ref.bitmap, 0, 0, width, height, 0.0f, 0.0f, float(ref.width), float(ref.height), 1.0f,
                  BlendCopy | BlendFilterBilinear);
  if (!ArtworkCache::Instance().Keep(scaled)) return {nullptr, 0, 0, ref.frames};
  return {scaled, width, height, ref.frames};
}

// Copies the rectangle at full opacity into a new bitmap of its size, kept by the cache like
// ScaleArtwork's.
IBitmapRef IGraphicsRaster::CropArtwork(const IBitmapRef& ref, const IRectangle& rectangle) {
  const std::int32_t w = rectangle.Width();
  const std::int32_t h = rectangle.Height();
  auto* cropped = new MemoryBitmap(w, h);
  BlitBitmapArea(cropped, ref.bitmap, 0, 0, rectangle.left, rectangle.top, w, h, 1.0f, BlendCopy);
  if (!ArtworkCache::Instance().Keep(cropped)) return {nullptr, 0, 0, ref.frames};
  return {cropped, w, h, ref.frames};
}

// Hands the bitmap to the same process-wide cache that LoadArtwork decodes into.
void IGraphicsRaster::KeepArtwork(const IBitmapRef& ref) {
  ArtworkCache::Instance().Keep(ref.bitmap);
}

void IGraphicsRaster::DropArtwork(const IBitmapRef& ref) {
  ArtworkCache::Instance().Drop(ref.bitmap);
}
