// Finds the pedal's picture in a screen captured from another host's session:
//   pedal_capture_check SCREEN.xwd ARTWORK_DIR OUT.png LEVEL DRIVE LOW MID HIGH EFFECT
// SCREEN.xwd is an X window dump of the whole screen (xwd -root, 24 or 32 bits
// per pixel); the values are normalised. Succeeds when the composite of the
// shipped artwork for those values appears on the screen pixel for pixel, and
// says where; otherwise says how close the nearest candidate came. OUT.png gets
// the whole screen either way, to look at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pedal_composite.h"
#include "snapshot.h"

namespace {

std::uint32_t BigEndianWord(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

// An X window dump: a header of big-endian words, the window's name, a colour
// table of 12-byte entries, then the pixel rows in the server's byte order.
// Words 4, 5: width, height; 7: byte order; 11: bits per pixel; 12: bytes per row.
bool ReadWindowDump(const char* path, ScreenPicture* picture, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  if (bytes.size() < 100) {
    *error = std::string("not a window dump: ") + path;
    return false;
  }
  auto word = [&](int index) { return BigEndianWord(bytes, std::size_t(index) * 4); };
  const std::uint32_t headerSize = word(0), version = word(1), format = word(2), width = word(4), height = word(5),
                      byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
  const std::size_t pixelsAt = headerSize + std::size_t(colours) * 12;
  // Three or four bytes a pixel (24 or 32 bits), rows bytesPerLine apart.
  const std::uint32_t stride = bitsPerPixel / 8;
  if (version != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 ||
      bytesPerLine < width * stride || pixelsAt + std::size_t(bytesPerLine) * height > bytes.size()) {
    *error = std::string("not a true-colour ZPixmap window dump: ") + path;
    return false;
  }
  picture->width = static_cast<std::int32_t>(width);
  picture->height = static_cast<std::int32_t>(height);
  picture->pixels.clear();
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = pixelsAt + std::size_t(y) * bytesPerLine + std::size_t(x) * stride;
      const std::size_t low = byteOrder == 0 ? at : at + stride - 1;  // the blue byte, then green, then red
      const int step = byteOrder == 0 ? 1 : -1;
      const std::uint32_t p = std::uint32_t(bytes[low]) | std::uint32_t(bytes[low + step]) << 8 |
                              std::uint32_t(bytes[low + 2 * step]) << 16;
      picture->pixels.push_back((p & 0xFFFFFFu) | 0xFF000000u);
    }
  }
  return true;
}

// Pixels of `part` equal to the screen's with its top left corner at (x, y).
std::size_t EqualPixels(const ScreenPicture& screen, const ScreenPicture& part, std::int32_t x, std::int32_t y) {
  std::size_t equal = 0;
  for (std::int32_t j = 0; j < part.height; ++j) {
    for (std::int32_t i = 0; i < part.width; ++i) equal += screen.At(x + i, y + j) == part.At(i, j);
  }
  return equal;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 10) {
    std::fprintf(stderr, "usage: pedal_capture_check SCREEN.xwd ARTWORK_DIR OUT.png LEVEL DRIVE LOW MID HIGH EFFECT\n");
    return 2;
  }
  PedalValues values{};
  for (int i = 0; i < 6; ++i) values[i] = std::strtof(argv[4 + i], nullptr);
  const ScreenPicture pedal = ComposePedal(argv[2], values);
  ScreenPicture screen;
  std::string error;
  if (pedal.pixels.empty()) error = std::string("cannot read the artwork in ") + argv[2];
  if (!error.empty() || !ReadWindowDump(argv[1], &screen, &error) || !WritePicturePng(screen, argv[3], &error)) {
    std::fprintf(stderr, "pedal_capture_check: %s\n", error.c_str());
    return 1;
  }
  // Candidates are the places where the corners and the centre match; the best is reported.
  const std::int32_t w = pedal.width, h = pedal.height;
  std::size_t best = 0;
  std::int32_t bestX = -1, bestY = -1;
  for (std::int32_t y = 0; y + h <= screen.height; ++y) {
    for (std::int32_t x = 0; x + w <= screen.width; ++x) {
      if (screen.At(x, y) != pedal.At(0, 0) || screen.At(x + w / 2, y + h / 2) != pedal.At(w / 2, h / 2) ||
          screen.At(x + w - 1, y + h - 1) != pedal.At(w - 1, h - 1)) {
        continue;
      }
      const std::size_t equal = EqualPixels(screen, pedal, x, y);
      if (equal > best) best = equal, bestX = x, bestY = y;
    }
  }
  const std::size_t all = pedal.pixels.size();
  if (best == all) {
    std::printf("the pedal's picture, all %zu pixels, at (%d, %d) of the %dx%d screen\n", all, bestX, bestY,
                screen.width, screen.height);
    return 0;
  }
  if (bestX < 0) {
    std::printf("no place on the %dx%d screen starts like the pedal's picture (screen in %s)\n", screen.width,
                screen.height, argv[3]);
  } else {
    std::printf("nearest place (%d, %d) has %zu of %zu pixels of the pedal's picture (screen in %s)\n", bestX, bestY,
                best, all, argv[3]);
  }
  return 1;
}
