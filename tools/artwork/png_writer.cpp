/*
 * Turns a rendered cairo image surface into a PNG file in two passes. First every pixel is
 * unpacked into a tightly packed 8-bit buffer with straight colour: three channels for Opaque,
 * four for WithAlpha. Then libpng streams that buffer out row by row. Each pixel is read as a
 * 32-bit word with alpha in the top byte and red, green and blue below it, which is cairo's ARGB32
 * layout.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// cairo keeps premultiplied colour; PNG stores it straight.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  // A fully transparent pixel has no colour left to recover, so it becomes 0, which also avoids
  // dividing by zero.
  if (alpha == 0) return 0;
  // Adding alpha / 2 before dividing rounds to nearest: channel 64 at alpha 128 gives (16320 + 64)
  // / 128 = 128.
  return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

}  // namespace

bool WritePng(cairo_surface_t* surface, const char* path, PngKind kind) {
  // Any drawing cairo still holds must reach the raw pixel memory before it is read directly
  // below.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  // Rows may be padded past width * 4 bytes, so each row is found by its stride, not by the width.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int channels = kind == PngKind::Opaque ? 3 : 4;

  // Unlike the surface, this buffer has no row padding; the size_t cast keeps the product from
  // overflowing int.
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::uint8_t* out = pixels.data() + std::size_t(y) * width * channels;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      // Colour is still unpremultiplied here, so a partly covered pixel keeps its straight colour
      // and a fully clear one comes out black.
      if (kind == PngKind::Opaque) {
        // Opaque artwork is painted fully covered; any remaining coverage is dropped.
        *out++ = Unpremultiply((p >> 16) & 0xFF, a);
        *out++ = Unpremultiply((p >> 8) & 0xFF, a);
        *out++ = Unpremultiply(p & 0xFF, a);
      } else {
        *out++ = Unpremultiply((p >> 16) & 0xFF, a);
        *out++ = Unpremultiply((p >> 8) & 0xFF, a);
        *out++ = Unpremultiply(p & 0xFF, a);
        *out++ = static_cast<std::uint8_t>(a);
      }
    }
  }

  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng jumps back to this setjmp on an error in any later call. The short-circuit makes sure
  // png_jmpbuf is only reached with a real png struct.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, kind == PngKind::Opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Level 9 is zlib's strongest compression; it changes only the file size, never the decoded
  // pixels.
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + std::size_t(y) * width * channels);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered writes can fail only when the file is closed, so the fclose result is what gets
  // reported.
  return std::fclose(file) == 0;
}
