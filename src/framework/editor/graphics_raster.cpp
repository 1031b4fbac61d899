#include "graphics_raster.h"

#include "artwork_cache.h"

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

IGraphicsRaster::~IGraphicsRaster() {
  delete backing_;
  delete scratch_;
}

void IGraphicsRaster::PrepareDrawing() {
  if (!backing_) backing_ = new SystemBitmap(Width(), Height());
  if (!scratch_) scratch_ = new MemoryBitmap();
}

PixelWord* IGraphicsRaster::BackingPixels() {
  return backing_ ? backing_->GetPixels() : nullptr;
}

void IGraphicsRaster::ResizeSurface(std::int32_t width, std::int32_t height) {
  IGraphicsBase::ResizeSurface(width, height);
  if (backing_) backing_->Resize(width, height);
}

bool IGraphicsRaster::PaintBitmap(const IBitmapRef& ref, const IRectangle& destination, std::int32_t sourceX,
                                  std::int32_t sourceY, const IBlendSpec* blend) {
  const IRectangle r = Intersection(destination, DrawingArea());
  if (r.IsEmpty()) return true;
  const std::int32_t sx = sourceX + (r.left - destination.left);
  const std::int32_t sy = sourceY + (r.top - destination.top);
  const BlendTranslation t = TranslateBlend(blend);
  BlitBitmapArea(backing_, ref.bitmap, r.left, r.top, sx, sy, r.Width(), r.Height(), t.opacity, t.mode);
  return true;
}

bool IGraphicsRaster::PaintRotated(const IBitmapRef& ref, std::int32_t centreX, std::int32_t centreY, double angle,
                                   std::int32_t yOffset, const IBlendSpec* blend) {
  const std::int32_t w = ref.width;
  const std::int32_t h = ref.height;
  const BlendTranslation t = TranslateBlend(blend);
  RotateBlitBitmap(backing_, ref.bitmap, centreX - w / 2, centreY - h / 2, w, h, 0.0f, 0.0f, float(w), float(h),
                   float(angle), false, t.opacity, t.mode | BlendFilterBilinear, 0.0f, float(yOffset));
  return true;
}

bool IGraphicsRaster::PaintRotatedMask(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top,
                                       std::int32_t x, std::int32_t y, double angleDegrees, const IBlendSpec* blend) {
  if (!scratch_) scratch_ = new MemoryBitmap();
  const std::int32_t w = base.width;
  const std::int32_t h = base.height;
  const double radians = angleDegrees * 0.017453292519943295;
  const float offsetX = (w % 2 != 0) ? -0.5f : 0.0f;
  CopyBitmap(scratch_, base.bitmap);
  MaskFillRectangle(scratch_, 0, 0, w, h, 0xFFFFFF, 0);
  RotateBlitBitmap(scratch_, mask.bitmap, 0, 0, w, h, 0.0f, 0.0f, float(w), float(h), float(radians), true, 1.0f,
                   BlendAdd | BlendFilterBilinear | BlendUseSourceAlpha, offsetX, 0.0f);
  RotateBlitBitmap(scratch_, top.bitmap, 0, 0, w, h, 0.0f, 0.0f, float(w), float(h), float(radians), true, 1.0f,
                   BlendCopy | BlendFilterBilinear | BlendUseSourceAlpha, offsetX, 0.0f);
  const IRectangle r = Intersection({x, y, x + w, y + h}, DrawingArea());
  const BlendTranslation t = TranslateBlend(blend);
  BlitBitmapArea(backing_, scratch_, r.left, r.top, r.left - x, r.top - y, r.Width(), r.Height(), t.opacity, t.mode);
  return true;
}

bool IGraphicsRaster::PaintPoint(const IColour& colour, float x, float y, const IBlendSpec* blend) {
  const BlendTranslation t = TranslateBlend(blend);
  PlotPixel(backing_, std::int32_t(x + 0.5f), std::int32_t(y + 0.5f), PackColour(colour), t.opacity, t.mode);
  return true;
}

bool IGraphicsRaster::PokePixel(const IColour& colour, std::int32_t x, std::int32_t y) {
  PixelWord* pixels = BackingPixels();
  // Guarded here although callers keep inside the editor: a stray store would corrupt the heap.
  if (!pixels || x < 0 || y < 0 || x >= backing_->GetWidth() || y >= backing_->GetHeight()) return true;
  pixels[x + y * backing_->GetRowStride()] = PackColour(colour);
  return true;
}

bool IGraphicsRaster::PaintLine(const IColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                                bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  DrawLine(backing_, std::int32_t(x1), std::int32_t(y1), std::int32_t(x2), std::int32_t(y2), PackColour(colour),
           t.opacity, t.mode, antialias);
  return true;
}

bool IGraphicsRaster::PaintArc(const IColour& colour, float centreX, float centreY, float radius, float fromAngle,
                               float toAngle, const IBlendSpec* blend, bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  DrawArc(backing_, centreX, centreY, radius, fromAngle, toAngle, PackColour(colour), t.opacity, t.mode, antialias);
  return true;
}

bool IGraphicsRaster::PaintCircle(const IColour& colour, float centreX, float centreY, float radius,
                                  const IBlendSpec* blend, bool antialias) {
  const BlendTranslation t = TranslateBlend(blend);
  DrawCircle(backing_, centreX, centreY, radius, PackColour(colour), t.opacity, t.mode, antialias);
  return true;
}

bool IGraphicsRaster::PaintRectangle(const IColour& colour, const IRectangle& rectangle, const IBlendSpec* blend) {
  const BlendTranslation t = TranslateBlend(blend);
  FillRectangle(backing_, rectangle.left, rectangle.top, rectangle.Width(), rectangle.Height(), PackColour(colour),
                t.opacity, t.mode);
  return true;
}

IColour IGraphicsRaster::PeekPixel(std::int32_t x, std::int32_t y) {
  return UnpackColour(ReadPixel(backing_, x, y));
}

bool IGraphicsRaster::PaintVerticalLine(const IColour& colour, std::int32_t x, std::int32_t y1, std::int32_t y2) {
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

bool IGraphicsRaster::PaintHorizontalLine(const IColour& colour, std::int32_t y, std::int32_t x1, std::int32_t x2) {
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

IBitmapRef IGraphicsRaster::LoadArtwork(std::int32_t resourceId, const char* name, std::int32_t frames) {
  Bitmap* bitmap = ArtworkCache::Instance().FindOrDecode(resourceId, [&] { return DecodeArtwork(resourceId, name); });
  if (frames < 1) frames = 1;
  if (!bitmap) {
    // The editor would show holes where this artwork belongs: it is not offered to hosts.
    artworkComplete_ = false;
    return {nullptr, 0, 0, frames};
  }
  return {bitmap, bitmap->GetWidth(), bitmap->GetHeight(), frames};
}

IBitmapRef IGraphicsRaster::ScaleArtwork(const IBitmapRef& ref, std::int32_t width, std::int32_t height) {
  auto* scaled = new MemoryBitmap(width, height);
  ScaleBlitBitmap(scaled, ref.bitmap, 0, 0, width, height, 0.0f, 0.0f, float(ref.width), float(ref.height), 1.0f,
                  BlendCopy | BlendFilterBilinear);
  if (!ArtworkCache::Instance().Keep(scaled)) return {nullptr, 0, 0, ref.frames};
  return {scaled, width, height, ref.frames};
}

IBitmapRef IGraphicsRaster::CropArtwork(const IBitmapRef& ref, const IRectangle& rectangle) {
  const std::int32_t w = rectangle.Width();
  const std::int32_t h = rectangle.Height();
  auto* cropped = new MemoryBitmap(w, h);
  BlitBitmapArea(cropped, ref.bitmap, 0, 0, rectangle.left, rectangle.top, w, h, 1.0f, BlendCopy);
  if (!ArtworkCache::Instance().Keep(cropped)) return {nullptr, 0, 0, ref.frames};
  return {cropped, w, h, ref.frames};
}

void IGraphicsRaster::KeepArtwork(const IBitmapRef& ref) {
  ArtworkCache::Instance().Keep(ref.bitmap);
}

void IGraphicsRaster::DropArtwork(const IBitmapRef& ref) {
  ArtworkCache::Instance().Drop(ref.bitmap);
}
