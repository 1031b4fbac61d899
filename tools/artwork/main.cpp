// Paints the editor's artwork into a folder:
//   ostrabel-artwork OUT_DIR                 the PNGs the plug-in embeds, at every scale
//   ostrabel-artwork --preview FILE [--about] [--led-off] [--pressed] [--scale S] [--zoom N]
//                    [--crop X,Y,W,H] [--knobs L,D,LO,M,H]
//                                            the assembled pedal at scale S (1, 1.5 or 2),
//                                            cropped (in its own pixels) and magnified N times
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "painters.h"
#include "panel_layout.h"
#include "png_writer.h"

namespace {

struct Piece {
  const char* name;  // the 1x file is NAME.png, the others NAME_150.png and NAME_200.png
  Canvas (*paint)(double scale);
  PngKind kind;
};

const Piece kPieces[] = {
    {"ostrabel_button_01", PaintFootSwitch, PngKind::WithAlpha},
    {"ostrabel_knob_02", PaintKnobStrip, PngKind::WithAlpha},
    {"background", PaintBackdrop, PngKind::Opaque},
    {"ostrabel_about", PaintAboutPanel, PngKind::Opaque},
    {"ostrabel_led", PaintLed, PngKind::WithAlpha},
    {"ostrabel_size_choice", PaintSizeChoice, PngKind::WithAlpha},
};

std::string FileName(const Piece& piece, double scale) {
  const int percent = Scaled(100, scale);
  char name[96];
  if (percent == 100) {
    std::snprintf(name, sizeof name, "%s.png", piece.name);
  } else {
    std::snprintf(name, sizeof name, "%s_%d.png", piece.name, percent);
  }
  return name;
}

int WriteArtwork(const std::string& folder) {
  for (double scale : kScales) {
    for (const Piece& piece : kPieces) {
      const std::string path = folder + "/" + FileName(piece, scale);
      const Canvas canvas = piece.paint(scale);
      if (!WritePng(canvas.Surface(), path.c_str(), piece.kind)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}

struct PreviewOptions {
  bool about = false;
  bool ledOn = true;
  bool pressed = false;
  double scale = 1.0;
  int zoom = 1;
  int crop[4] = {0, 0, 0, 0};  // x, y, width, height; empty: the whole pedal
  double values[5] = {0.5, 0.72, 0.35, 0.5, 0.62};
};

int WritePreview(const char* path, const PreviewOptions& options) {
  const Canvas pedal = ComposePreview(options.scale, options.values, options.ledOn, options.pressed, options.about);
  const int zoom = options.zoom;
  const int* crop = options.crop;
  const int w = crop[2] > 0 ? crop[2] : pedal.Width(), h = crop[3] > 0 ? crop[3] : pedal.Height();
  // Magnified pixel for pixel, for looking at single pixels.
  Canvas zoomed(w * zoom, h * zoom);
  cairo_t* cr = zoomed.Context();
  cairo_scale(cr, zoom, zoom);
  cairo_set_source_surface(cr, pedal.Surface(), -crop[0], -crop[1]);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return WritePng(zoomed.Surface(), path, PngKind::Opaque) ? 0 : 1;
}

// The nearest of the scales the artwork is painted at.
double NearestScale(double asked) {
  double nearest = kScales[0];
  for (double scale : kScales)
    if (std::abs(scale - asked) < std::abs(nearest - asked)) nearest = scale;
  return nearest;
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
      if (std::strcmp(argv[i], "--scale") == 0 && hasValue) options.scale = NearestScale(std::atof(argv[++i]));
      if (std::strcmp(argv[i], "--zoom") == 0 && hasValue) options.zoom = std::atoi(argv[++i]);
      if (std::strcmp(argv[i], "--crop") == 0 && hasValue)
        std::sscanf(argv[++i], "%d,%d,%d,%d", &options.crop[0], &options.crop[1], &options.crop[2], &options.crop[3]);
      if (std::strcmp(argv[i], "--knobs") == 0 && hasValue)
        std::sscanf(argv[++i], "%lf,%lf,%lf,%lf,%lf", &options.values[0], &options.values[1], &options.values[2],
                    &options.values[3], &options.values[4]);
    }
    if (options.zoom < 1) options.zoom = 1;
    return WritePreview(argv[2], options);
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrabel-artwork OUT_DIR | --preview FILE [options: see main.cpp]\n");
    return 2;
  }
  return WriteArtwork(argv[1]);
}
