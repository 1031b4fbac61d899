// png-pixels-equal A.png B.png: exit 0 when both decode to the same size and
// the same 8-bit RGBA pixels, 1 when they differ (saying where), 2 when one
// cannot be read. Compares decoded pixels, never the compressed bytes.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Image {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgba;
};

bool Decode(const char* path, Image& image) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path)) return false;
  reader.format = PNG_FORMAT_RGBA;
  image.width = reader.width;
  image.height = reader.height;
  image.rgba.resize(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr)) {
    png_image_free(&reader);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png-pixels-equal A.png B.png\n");
    return 2;
  }
  Image a, b;
  for (int i = 1; i <= 2; ++i) {
    if (!Decode(argv[i], i == 1 ? a : b)) {
      std::fprintf(stderr, "png-pixels-equal: cannot decode %s\n", argv[i]);
      return 2;
    }
  }
  if (a.width != b.width || a.height != b.height) {
    std::printf("%s: %ux%u against %ux%u\n", argv[2], a.width, a.height, b.width, b.height);
    return 1;
  }
  long differing = 0;
  long first = -1;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      if (a.rgba[i + c] != b.rgba[i + c]) {
        if (first < 0) first = long(i / 4);
        ++differing;
        break;
      }
  if (differing) {
    std::printf("%s: %ld pixels differ, the first at (%ld, %ld)\n", argv[2], differing, first % long(a.width),
                first / long(a.width));
    return 1;
  }
  return 0;
}
