// Paints the editor's artwork into a folder:
//   ostrabel-artwork OUT_DIR                 the five PNGs the plug-in embeds
//   ostrabel-artwork --preview FILE [--about] [--led-off] [--pressed] [--scale N]
//                    [--crop X,Y,W,H] [--knobs L,D,LO,M,H]
//                                            the assembled pedal, for looking at
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "painters.h"
#include "png_writer.h"

namespace {

struct Piece {
  const char* fileName;
  Canvas (*paint)();
  PngKind kind;
};

const Piece kPieces[] = {
    {"ostrabel_button_01.png", PaintFootSwitch, PngKind::WithAlpha},
    {"ostrabel_knob_02.png", PaintKnobStrip, PngKind::WithAlpha},
    {"background.png", PaintBackdrop, PngKind::Opaque},
    {"ostrabel_about.png", PaintAboutPanel, PngKind::Opaque},
    {"ostrabel_led.png", PaintLed, PngKind::WithAlpha},
};

int WriteArtwork(const std::string& folder) {
  for (const Piece& piece : kPieces) {
    const std::string path = folder + "/" + piece.fileName;
    const Canvas canvas = piece.paint();
    if (!WritePng(canvas.Surface(), path.c_str(), piece.kind)) {
      std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

struct PreviewOptions {
  bool about = false;
  bool ledOn = true;
  bool pressed = false;
  int scale = 1;
  int crop[4] = {0, 0, 0, 0};  // x, y, width, height; empty: the whole pedal
  double values[5] = {0.5, 0.72, 0.35, 0.5, 0.62};
};

int WritePreview(const char* path, const PreviewOptions& options) {
  const Canvas pedal = ComposePreview(options.values, options.ledOn, options.pressed, options.about);
  const int scale = options.scale;
  const int* crop = options.crop;
  const int w = crop[2] > 0 ? crop[2] : pedal.Width(), h = crop[3] > 0 ? crop[3] : pedal.Height();
  Canvas scaled(w * scale, h * scale);
  cairo_t* cr = scaled.Context();
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, pedal.Surface(), -crop[0], -crop[1]);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return WritePng(scaled.Surface(), path, PngKind::Opaque) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--preview") == 0) {
    PreviewOptions options;
    for (int i = 3; i < argc; ++i) {
      const bool hasValue = i + 1 < argc;
      if (std::strcmp(argv[i], "--about") == 0) options.about = true;
      if (std::strcmp(argv[i], "--led-off") == 0) options.ledOn = false;
      if (std::strcmp(argv[i], "--pressed") == 0) options.pressed = true;
      if (std::strcmp(argv[i], "--scale") == 0 && hasValue) options.scale = std::atoi(argv[++i]);
      if (std::strcmp(argv[i], "--crop") == 0 && hasValue)
        std::sscanf(argv[++i], "%d,%d,%d,%d", &options.crop[0], &options.crop[1], &options.crop[2], &options.crop[3]);
      if (std::strcmp(argv[i], "--knobs") == 0 && hasValue)
        std::sscanf(argv[++i], "%lf,%lf,%lf,%lf,%lf", &options.values[0], &options.values[1], &options.values[2],
                    &options.values[3], &options.values[4]);
    }
    if (options.scale < 1) options.scale = 1;
    return WritePreview(argv[2], options);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrabel-artwork OUT_DIR | --preview FILE [options: see main.cpp]\n");
    return 2;
  }
  return WriteArtwork(argv[1]);
}
