/*
 * Lists eighteen artwork entries, six pieces at 100, 150 and 200 percent with ids in blocks from
 * 100, 110 and 120, plus helpers to find an entry, read or decode its committed PNG and read one
 * stacked frame's pixel.
 */
#include "artwork_table.h"

#include <fstream>
#include <iterator>

// Sizes at 150 % and 200 % are the 100 % ones times the scale, rounded half up
// (225 x 333 at 150 % is 337.5 x 499.5: 338 x 500), a strip's per frame.
const ArtworkEntry kArtwork[18] = {
    {100, "ostrabel_button_01.png", 40, 80, 2, true, 100},
    {101, "ostrabel_knob_02.png", 50, 3250, 65, true, 100},
    {102, "background.png", 225, 333, 1, false, 100},
    {103, "ostrabel_about.png", 210, 174, 1, false, 100},
    {104, "ostrabel_led.png", 18, 36, 2, true, 100},
    {105, "ostrabel_size_choice.png", 102, 42, 3, true, 100},
    {110, "ostrabel_button_01_150.png", 60, 120, 2, true, 150},
    {111, "ostrabel_knob_02_150.png", 75, 4875, 65, true, 150},
    {112, "background_150.png", 338, 500, 1, false, 150},
    {113, "ostrabel_about_150.png", 315, 261, 1, false, 150},
    {114, "ostrabel_led_150.png", 27, 54, 2, true, 150},
    {115, "ostrabel_size_choice_150.png", 153, 63, 3, true, 150},
    {120, "ostrabel_button_01_200.png", 80, 160, 2, true, 200},
    {121, "ostrabel_knob_02_200.png", 100, 6500, 65, true, 200},
    {122, "background_200.png", 450, 666, 1, false, 200},
    {123, "ostrabel_about_200.png", 420, 348, 1, false, 200},
    {124, "ostrabel_led_200.png", 36, 72, 2, true, 200},
    {125, "ostrabel_size_choice_200.png", 204, 84, 3, true, 200},
};

// Scans the table in order and returns the first entry with the id, or nullptr when none has it.
const ArtworkEntry* ArtworkById(int id) {
  for (const ArtworkEntry& art : kArtwork)
    if (art.id == id) return &art;
  return nullptr;
}

// Each id sits just below or just above one scale's block of six, so failing lookups probe the
// block edges.
const int kUnusedArtworkIds[6] = {99, 106, 109, 116, 119, 126};

std::string ArtworkPath(const ArtworkEntry& art) {
  return std::string(OSTRABEL_IMG_DIR) + "/" + art.fileName;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, since the stream yields no characters.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Bitmap> LoadCommitted(const ArtworkEntry& art) {
  return std::unique_ptr<Bitmap>(LoadPngFile(ArtworkPath(art).c_str(), nullptr));
}

PixelWord FramePixel(const Bitmap& bitmap, const ArtworkEntry& art, int frame, int x, int y) {
  // Frame height is height / frames, which divides evenly for every entry: for the 150 percent
  // size choice 63 / 3 = 21, so frame 2, y 5 is row 47.
  const int row = frame * (art.height / art.frames) + y;
  return bitmap.GetPixels()[row * bitmap.GetRowStride() + x];
}
