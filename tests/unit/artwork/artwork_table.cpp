#include "artwork_table.h"

#include <fstream>
#include <iterator>

const ArtworkEntry kArtwork[5] = {
    {100, "ostrabel_button_01.png", 40, 80, 2, true}, {101, "ostrabel_knob_02.png", 50, 3250, 65, true},
    {102, "background.png", 225, 333, 1, false},      {103, "ostrabel_about.png", 210, 174, 1, false},
    {104, "ostrabel_led.png", 18, 36, 2, true},
};

std::string ArtworkPath(const ArtworkEntry& art) {
  return std::string(OSTRABEL_IMG_DIR) + "/" + art.fileName;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Bitmap> LoadCommitted(const ArtworkEntry& art) {
  return std::unique_ptr<Bitmap>(LoadPngFile(ArtworkPath(art).c_str(), nullptr));
}

PixelWord FramePixel(const Bitmap& bitmap, const ArtworkEntry& art, int frame, int x, int y) {
  const int row = frame * (art.height / art.frames) + y;
  return bitmap.GetPixels()[row * bitmap.GetRowStride() + x];
}
