// Paints the editor's artwork into a folder:
//   ostrabel-artwork OUT_DIR                 the five PNGs the plug-in embeds
//   ostrabel-artwork --preview FILE [--about] [--scale N]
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

int WritePreview(const char* path, bool about, int scale) {
  const double values[5] = {0.5, 0.72, 0.35, 0.5, 0.62};
  const Canvas pedal = ComposePreview(values, true, false, about);
  Canvas scaled(pedal.Width() * scale, pedal.Height() * scale);
  cairo_t* cr = scaled.Context();
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, pedal.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return WritePng(scaled.Surface(), path, PngKind::Opaque) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--preview") == 0) {
    bool about = false;
    int scale = 1;
    for (int i = 3; i < argc; ++i) {
      if (std::strcmp(argv[i], "--about") == 0) about = true;
      if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) scale = std::atoi(argv[++i]);
    }
    return WritePreview(argv[2], about, scale < 1 ? 1 : scale);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrabel-artwork OUT_DIR | --preview FILE [--about] [--scale N]\n");
    return 2;
  }
  return WriteArtwork(argv[1]);
}
