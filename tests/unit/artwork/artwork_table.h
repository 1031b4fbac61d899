// The six pieces of artwork at each of the three scales as the editor loads
// them: resource id, file, pixel size, frames stacked top to bottom, and
// whether they carry alpha.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"

struct ArtworkEntry {
  int id;
  const char* fileName;
  int width;
  int height;
  int frames;
  bool withAlpha;
  int scalePercent;
};

extern const ArtworkEntry kArtwork[18];

// The entry of a resource id, or none.
const ArtworkEntry* ArtworkById(int id);

// Resource ids next to the table's that no artwork has.
extern const int kUnusedArtworkIds[6];

// The committed file's path and bytes.
std::string ArtworkPath(const ArtworkEntry& art);
std::vector<unsigned char> ReadFileBytes(const std::string& path);

// The committed file decoded from disk, or none.
std::unique_ptr<Bitmap> LoadCommitted(const ArtworkEntry& art);

// Pixel (x, y) of frame `frame` (0-based).
PixelWord FramePixel(const Bitmap& bitmap, const ArtworkEntry& art, int frame, int x, int y);

inline int Alpha(PixelWord p) {
  return int(p >> 24);
}
inline int Red(PixelWord p) {
  return int((p >> 16) & 0xFF);
}
