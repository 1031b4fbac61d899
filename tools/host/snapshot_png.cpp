// Pictures out as PNG files, through libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "snapshot.h"

// Converts the picture to 8-bit RGB and writes it one row at a time, dropping the alpha byte. It
// returns false with error set when the picture is empty, the file cannot be opened, libpng fails
// or closing fails, so error must not be null.
bool WritePicturePng(const ScreenPicture& picture, const std::string& path, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0) {
    *error = "nothing to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(std::size_t(picture.width) * 3);
  bool ok = png && info;
  // libpng reports a failure by jumping back here, and setjmp then returns nonzero. Cleanup runs
  // on that path too, and the row buffer made before this point is freed normally.
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < picture.height; ++y) {
      for (std::int32_t x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.At(x, y);
        // A pixel 0xAARRGGBB such as 0xFF336699 gives the bytes 0x33, 0x66, 0x99; each cast keeps
        // only the low byte.
        row[std::size_t(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
        row[std::size_t(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[std::size_t(x) * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  // Passes null for a struct that was never created, so that a failed create is cleaned up as
  // well.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // The file is closed on every path once it has been opened; a failed close also counts as a
  // failed write.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) *error = "cannot write " + path;
  return ok && closed;
}
