// Corpus-driven mutation run over the PNG and JPEG loaders. Seeded and bounded,
// so every run feeds the same inputs; meant for the sanitizer build, where any
// out-of-bounds access, leak or undefined behaviour fails it.
//   loader_fuzz [iterations] [seed]
#include "bitmap.h"
#include "image_writers.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace bitmap_test;

namespace {

// One corpus entry: a label, the encoded bytes, and whether they are PNG (true) or JPEG (false);
// main uses the flag to choose the loader and to decide whether CRC repair applies.
struct Seed {
  const char* name;
  Bytes bytes;
  bool png;
};

// Builds a PngImage whose row bytes follow i * 37 + y * 11, truncated to a byte, so the corpus is
// identical on every run; grey and palette types fall through to one channel.
PngImage Gradient(int width, int height, int colourType, int bitDepth, bool interlaced) {
  PngImage image;
  image.width = width, image.height = height, image.colourType = colourType, image.bitDepth = bitDepth;
  image.interlaced = interlaced;
  const int channels = colourType == PNG_COLOR_TYPE_RGB          ? 3
                       : colourType == PNG_COLOR_TYPE_RGBA       ? 4
                       : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                 : 1;
  // Bits per row are rounded up to whole bytes, e.g. grey1 at width 19 gives (19 * 1 * 1 + 7) / 8
  // = 3 bytes.
  const int rowBytes = (width * channels * bitDepth + 7) / 8;
  for (int y = 0; y < height; ++y) {
    Bytes row(static_cast<std::size_t>(rowBytes));
    for (int i = 0; i < rowBytes; ++i) row[std::size_t(i)] = std::uint8_t(i * 37 + y * 11);
    // For 8-bit palette rows each index is cut to 0..5, inside the 16 entries built below; at
    // depth 4 each nibble is already at most 15.
    if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth == 8)
      for (auto& b : row) b %= 6;
    image.rows.push_back(row);
  }
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // 1 << min(bitDepth, 4) gives 16 RGB entries for both depth 4 and depth 8.
    for (int i = 0; i < (1 << std::min(bitDepth, 4)); ++i)
      image.palette.insert(image.palette.end(), {std::uint8_t(i * 40), 90, std::uint8_t(255 - i)});
    // Only the first three entries get explicit alpha.
    image.paletteAlpha = {0, 64, 128};
  }
  return image;
}

// The sample buffers match width * height * components of their EncodeJpeg call: 24 * 16 * 1, 24 *
// 16 * 3 and 16 * 8 * 4.
std::vector<Seed> Corpus() {
  std::vector<Seed> corpus;
  corpus.push_back({"rgba8", EncodePng(Gradient(13, 7, PNG_COLOR_TYPE_RGBA, 8, false)), true});
  corpus.push_back({"rgba16 interlaced", EncodePng(Gradient(9, 9, PNG_COLOR_TYPE_RGBA, 16, true)), true});
  corpus.push_back({"rgb8", EncodePng(Gradient(17, 5, PNG_COLOR_TYPE_RGB, 8, false)), true});
  corpus.push_back({"grey1", EncodePng(Gradient(19, 6, PNG_COLOR_TYPE_GRAY, 1, false)), true});
  corpus.push_back({"grey4 interlaced", EncodePng(Gradient(11, 11, PNG_COLOR_TYPE_GRAY, 4, true)), true});
  corpus.push_back({"grey+alpha16", EncodePng(Gradient(6, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false)), true});
  corpus.push_back({"palette4", EncodePng(Gradient(10, 4, PNG_COLOR_TYPE_PALETTE, 4, false)), true});
  corpus.push_back({"palette8", EncodePng(Gradient(12, 12, PNG_COLOR_TYPE_PALETTE, 8, true)), true});
  Bytes grey(24 * 16), rgb(24 * 16 * 3), cmyk(16 * 8 * 4);
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i * 13);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 7 + i / 50);
  for (std::size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = std::uint8_t(i * 3);
  corpus.push_back({"jpeg grey", EncodeJpeg(24, 16, 1, grey), false});
  corpus.push_back({"jpeg rgb", EncodeJpeg(24, 16, 3, rgb, 80), false});
  corpus.push_back({"jpeg rgb progressive", EncodeJpeg(24, 16, 3, rgb, 70, true), false});
  corpus.push_back({"jpeg cmyk", EncodeJpeg(16, 8, 4, cmyk), false});
  return corpus;
}

// Recomputes every complete chunk's CRC so that mutations reach past libpng's checks.
void FixPngCrcs(Bytes& png) {
  // Scanning starts past the 8-byte signature; each chunk is a 4-byte length, 4-byte type, data
  // and 4-byte CRC, hence the 12 bytes of overhead.
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::size_t length =
        std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 | png[at + 3];
    // The loop condition guarantees at + 12 <= size, so the subtraction cannot wrap; a chunk whose
    // length runs past the end stops the scan and every later CRC is left as mutated.
    if (length > png.size() - at - 12) break;
    // The CRC covers type plus data (length + 4 bytes from at + 4) and is stored big-endian
    // straight after the data.
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[at + 4], uInt(length + 4));
    for (int i = 0; i < 4; ++i) png[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at += length + 12;
  }
}

// Applies 1 to 4 random edits; the loop stops once a truncation empties the buffer, since later
// cases index into it.
void Mutate(Bytes& bytes, std::mt19937& random) {
  // Returns 0 when n is 0, so the modulo never divides by zero.
  auto pick = [&](std::size_t n) { return std::size_t(random() % (n ? n : 1)); };
  const int count = 1 + int(random() % 4);
  for (int m = 0; m < count && !bytes.empty(); ++m) {
    switch (random() % 7) {
      case 0:
        bytes[pick(bytes.size())] ^= std::uint8_t(1u << (random() % 8));
        break;
      case 1: {
        static const std::uint8_t interesting[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x10, 0xFE};
        bytes[pick(bytes.size())] = interesting[random() % 7];
        break;
      }
      case 2:
        // pick returns less than the size, so this always shrinks the input, possibly to nothing.
        bytes.resize(pick(bytes.size()));
        break;
      case 3: {
        // The insert position is below the size, so bytes are never appended after the last one.
        const std::size_t at = pick(bytes.size()), n = 1 + pick(32);
        Bytes extra(n);
        for (auto& b : extra) b = std::uint8_t(random());
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), extra.begin(), extra.end());
        break;
      }
      case 4: {
        // Large sizes where headers keep their dimensions.
        const std::size_t at = pick(bytes.size());
        const std::uint8_t big[] = {0x00, 0x01, 0xFF, 0x7F};
        for (int i = 0; i < 2 && at + std::size_t(i) < bytes.size(); ++i)
          bytes[at + std::size_t(i)] = big[random() % 4];
        break;
      }
      case 5: {
        // Erases 1 to 16 bytes, clamped so the range never passes the end.
        const std::size_t at = pick(bytes.size()), n = std::min(bytes.size() - at, 1 + pick(16));
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n));
        break;
      }
      default:
        bytes[pick(bytes.size())] = std::uint8_t(random());
        break;
    }
  }
}

// Every pixel of a returned bitmap is read, so a short allocation shows up under AddressSanitizer.
bool Valid(Bitmap* bitmap) {
  // A result with no pixels or a non-positive size counts as invalid rather than being read.
  if (bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0 || !bitmap->GetPixels()) return false;
  PixelWord sum = 0;
  for (int y = 0; y < bitmap->GetHeight(); ++y)
    for (int x = 0; x < bitmap->GetWidth(); ++x) sum += ReadPixel(bitmap, x, y);
  // The volatile store keeps the compiler from dropping the summing loop and with it the pixel
  // reads.
  volatile PixelWord sink = sum;
  (void)sink;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument parses as 0, which skips the loop.
  const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 6000;
  const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 20240611u;
  const std::vector<Seed> corpus = Corpus();
  // Every random draw below comes from this one generator in a fixed order, so adding or
  // reordering a draw changes every later input for a given seed.
  std::mt19937 random(seed);
  // The same id is registered anew on each iteration, replacing the previous input.
  constexpr int kId = 4242;
  long decoded = 0, rejected = 0, invalid = 0;
  Bytes input, registered;

  for (long i = 0; i < iterations; ++i) {
    const Seed& origin = corpus[std::size_t(random() % corpus.size())];
    input = origin.bytes;
    Mutate(input, random);
    // Half of the PNG inputs get their CRCs repaired; the other half still test libpng's CRC
    // rejection.
    if (origin.png && random() % 2) FixPngCrcs(input);
    // Now and then the other format's loader gets the bytes.
    const bool asPng = (random() % 8 == 0) ? !origin.png : origin.png;

    // Fresh targets each iteration; the loaders get no target, a 3 x 3 MemoryBitmap or a 40 x 40
    // SystemBitmap.
    MemoryBitmap memoryTarget(3, 3);
    SystemBitmap systemTarget(40, 40);
    Bitmap* target = nullptr;
    switch (random() % 3) {
      case 1:
        target = &memoryTarget;
        break;
      case 2:
        target = &systemTarget;
        break;
      default:
        break;
    }

    Bitmap* result = nullptr;
    // Every sixteenth input (i = 0, 16, 32, ...) goes through a temporary file and the file
    // loaders, the rest through the embedded-resource path.
    if (i % 16 == 0) {
      const std::string path = WriteTempFile(asPng ? "fuzz.png" : "fuzz.jpg", input);
      result = asPng ? LoadPngFile(path.c_str(), target) : LoadJpegFile(path.c_str(), target);
    } else {
      // The table keeps a pointer: the bytes stay in `registered` until the next input replaces them.
      registered = input.empty() ? Bytes{0} : input;
      RegisterEmbeddedResource(asPng ? "PNG" : "JPG", kId, registered.data(), registered.size());
      result = asPng ? LoadPngResource(nullptr, kId, target) : LoadJpegResource(nullptr, kId, target);
    }
    if (!result) {
      ++rejected;
      continue;
    }
    // A loader given a target must return that target; any other bitmap counts as invalid, though
    // it is still read and freed.
    if (target && result != target) ++invalid;
    if (!Valid(result))
      ++invalid;
    else
      ++decoded;
    // Only a bitmap the loader allocated is deleted; the targets live on the stack.
    if (result != target) delete result;
  }
  std::printf("loader fuzz: %ld inputs from %zu seeds (seed %u): %ld decoded, %ld rejected, %ld invalid\n", iterations,
              corpus.size(), seed, decoded, rejected, invalid);
  // Rejected inputs are expected; only invalid results fail the run.
  return invalid == 0 ? 0 : 1;
}
