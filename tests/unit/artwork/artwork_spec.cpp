/*
 * Lists five pieces of artwork at one scale, with helpers that build each committed PNG's path,
 * read its raw bytes, decode it and pick a pixel out of one frame of a vertically stacked strip.
 */
#include "artwork_spec.h"

#include <fstream>
#include <iterator>

const ArtworkSpec kArtwork[5] = {
    {100, "ostrabel_button_01.png", 40, 80, 2, true}, {101, "ostrabel_knob_02.png", 50, 3250, 65, true},
    {102, "background.png", 225, 333, 1, false},      {103, "ostrabel_about.png", 210, 174, 1, false},
    {104, "ostrabel_led.png", 18, 36, 2, true},
};

std::string ArtworkPath(const ArtworkSpec& spec) {
  return std::string(OSTRABEL_IMG_DIR) + "/" + spec.fileName;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Bitmap> LoadCommitted(const ArtworkSpec& spec) {
  return std::unique_ptr<Bitmap>(LoadPngFile(ArtworkPath(spec).c_str(), nullptr));
}

PixelWord FramePixel(const Bitmap& bitmap, const ArtworkSpec& spec, int frame, int x, int y) {
  // Each frame is height / frames rows tall, so the knob's frame 49 starts at row 49 * (3250 / 65)
  // = 2450.
  const int row = frame * (spec.height / spec.frames) + y;
  return bitmap.GetPixels()[row * bitmap.GetRowStride() + x];
}
