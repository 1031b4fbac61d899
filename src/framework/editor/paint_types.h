// Small value types the editor framework paints with: colours, text styles,
// references to cached artwork and how a control is composited.
#pragma once

#include <cstdint>

#include "bitmap.h"

struct IColour {
  std::int32_t A = 255;
  std::int32_t R = 0;
  std::int32_t G = 0;
  std::int32_t B = 0;
  bool operator==(const IColour&) const = default;
};

// Each channel is taken as its low 8 bits.
inline PixelWord PackColour(const IColour& colour) {
  return MakePixelWord(colour.A, colour.R, colour.G, colour.B);
}
inline IColour UnpackColour(PixelWord pixel) {
  return {PixelAlpha(pixel), PixelRed(pixel), PixelGreen(pixel), PixelBlue(pixel)};
}

enum ITextStyleKind : std::int32_t { kTextNormal = 0, kTextBold = 1, kTextItalic = 2 };
enum ITextAlignment : std::int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct ITextStyle {
  char fontName[32] = "Arial";
  std::int32_t size = 14;
  IColour colour{};
  std::int32_t style = kTextNormal;
  std::int32_t alignment = kAlignCentre;
  std::int32_t orientation = 0;  // degrees
};

// A bitmap owned by the artwork cache, with its frames stacked top to bottom.
struct IBitmapRef {
  Bitmap* bitmap = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;  // all frames
  std::int32_t frames = 1;
  // The artwork resource it was loaded from, so another scale's picture of it
  // can be found; -1 for derived bitmaps.
  std::int32_t resourceId = -1;

  std::int32_t FrameHeight() const { return frames > 0 ? height / frames : height; }
};

enum IBlendKind : std::int32_t {
  BlendKindNone = 0,
  BlendKindReplace = 1,
  BlendKindAdd = 2,
  BlendKindDodge = 3,
};

struct IBlendSpec {
  std::int32_t kind = BlendKindNone;
  float weight = 1.0f;
};
