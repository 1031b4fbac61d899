// The about panel: an enamel plate with the product's name, version and
// maker. Its corners show the backdrop beneath, so the plate seems to lie
// on the pedal.
#include "fonts.h"
#include "paint_finish.h"
#include "painters.h"
#include "panel_layout.h"

namespace {

void PaintPlate(cairo_t* cr, double w, double h) {
  const double radius = 7.0;
  RoundedRectangle(cr, 0, 0, w, h, radius);
  cairo_pattern_t* enamel = cairo_pattern_create_linear(0, 0, w * 0.4, h);
  AddStop(enamel, 0, Hex(0xfbf5e6));
  AddStop(enamel, 1, Hex(0xe2d6b8));
  cairo_set_source(cr, enamel);
  cairo_fill(cr);
  cairo_pattern_destroy(enamel);

  // Rolled rim.
  cairo_set_line_width(cr, 1.2);
  RoundedRectangle(cr, 0.6, 0.6, w - 1.2, h - 1.2, radius - 0.6);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, w * 0.3, h);
  cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0.25, 0.18, 0.1, 0.6);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);

  // Printed frame line.
  cairo_set_line_width(cr, 1.0);
  RoundedRectangle(cr, 6.5, 6.5, w - 13, h - 13, 3.5);
  SetColour(cr, PaintColour());
  cairo_stroke(cr);
}

void CentredText(cairo_t* cr, const char* text, double baseline, double letterSpacing, Rgb colour) {
  cairo_new_path(cr);
  TextPath(cr, text, kAboutWidth / 2.0, baseline, 0.5, letterSpacing);
  SetColour(cr, colour);
  cairo_fill(cr);
}

}  // namespace

Canvas PaintAboutPanel(double scale) {
  Canvas canvas(kAboutWidth, kAboutHeight, scale);
  cairo_t* cr = canvas.Context();

  // The backdrop as it lies under the panel where the editor places it, for the rounded corners.
  canvas.PlacePixels(PaintBackdrop(scale), -Scaled(kAbout.x, scale), -Scaled(kAbout.y, scale));

  PaintPlate(cr, kAboutWidth, kAboutHeight);

  const Rgb ink = PaintColour();
  const Rgb grey = Hex(0x4a3a30);
  UseFont(cr, Face::Name, 34);
  CentredText(cr, "Ostrabel", 52, 0.0, ink);
  UseFont(cr, Face::Label, 7.5);
  CentredText(cr, "GUITAR DISTORTION", 67, 2.0, grey);

  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, 45, 80.5);
  cairo_line_to(cr, kAboutWidth - 45, 80.5);
  SetColour(cr, ink, 0.6);
  cairo_stroke(cr);

  UseFont(cr, Face::TextBold, 11);
  CentredText(cr, "Version 2.3.0", 100, 0.0, Hex(0x2a201a));
  UseFont(cr, Face::Text, 10);
  CentredText(cr, "made by tollerwyn", 117, 0.0, Hex(0x2a201a));
  UseFont(cr, Face::Text, 8);
  CentredText(cr, "VST 2.4 effect plug-in", 135, 0.0, grey);
  UseFont(cr, Face::Text, 7);
  CentredText(cr, "click to close", 156, 0.4, Mix(grey, Hex(0xe9dfc4), 0.35));
  return canvas;
}
