// The pedal's top face: a deep oxblood metallic enclosure with screws, the
// product name, the knob labels and the maker's badge, which opens the
// about panel.
#include <cmath>

#include "fonts.h"
#include "painters.h"
#include "panel_layout.h"
#include "paint_finish.h"

namespace {

constexpr double kKnobLabelGap = 27.5;  // knob centre to label baseline

// Each label centred under its knob where the editor puts the knob at this
// scale: at the scaled place rounded to whole pixels.
void PaintKnobLabels(cairo_t* cr, double scale) {
  UseFont(cr, Face::Label, 7.6);
  for (const KnobPlace& knob : kKnobs) {
    const double cx = Scaled(knob.spot.x, scale) / scale + kKnobSize / 2.0;
    const double baseline = Scaled(knob.spot.y, scale) / scale + kKnobSize / 2.0 + kKnobLabelGap;
    PrintedText(cr, knob.label, cx, baseline, 0.5, 0.9);
  }
}

// A printed frame line round the name and the foot switch.
void PaintLowerFrame(cairo_t* cr) {
  const double left = 15.5, top = 167.5, right = kPanelWidth - 15.5, bottom = 304.5;
  RoundedRectangle(cr, left + 0.5, top + 0.7, right - left, bottom - top, 9);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  cairo_stroke(cr);
  RoundedRectangle(cr, left, top, right - left, bottom - top, 9);
  SetColour(cr, InkColour(), 0.85);
  cairo_stroke(cr);
}

void PaintName(cairo_t* cr) {
  UseFont(cr, Face::Name, 34);
  PrintedText(cr, "Ostrabel", kPanelWidth / 2.0 + 0.5, 201.5, 0.5, 0.0);
  UseFont(cr, Face::Label, 7.0);
  PrintedText(cr, "GUITAR DISTORTION", kPanelWidth / 2.0 + 0.5, 215.5, 0.5, 2.0);
}

// The maker's badge: a chrome frame round black enamel with raised chrome
// letters. It is the button that shows the about panel.
void PaintMakerBadge(cairo_t* cr) {
  const double x = kAboutTarget[0] + 0.5, y = kAboutTarget[1] + 0.5;
  const double w = kAboutTarget[2] - kAboutTarget[0] - 1.0, h = kAboutTarget[3] - kAboutTarget[1] - 1.0;
  PaintRaisedPlate(cr, x, y, w, h, 5.0);
  const double inset = 3.0;
  PaintEnamelInset(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 3.0);
  UseFont(cr, Face::Label, 12.5);
  ChromeText(cr, "tollerwyn", x + w / 2, y + h / 2 + 4.3, 0.5, 0.2);
}

// A sine wave with its tops clipped flat, printed opposite the badge: what the pedal does to a signal.
void PaintClippedWave(cairo_t* cr) {
  const double left = 136, right = 202, mid = 55.5, swing = 9.5;
  const double period = (right - left) / 2;
  cairo_save(cr);
  cairo_set_line_width(cr, 0.7);
  cairo_move_to(cr, left - 2, mid);
  cairo_line_to(cr, right + 2, mid);
  SetColour(cr, InkColour(), 0.35);
  cairo_stroke(cr);
  for (int step = 0; step <= 280; ++step) {
    const double x = left + (right - left) * step / 280.0;
    double v = 1.7 * std::sin(2 * kPi * (x - left) / period);
    v = v > 1 ? 1 : (v < -1 ? -1 : v);
    if (step == 0) {
      cairo_move_to(cr, x, mid - swing * v);
    } else {
      cairo_line_to(cr, x, mid - swing * v);
    }
  }
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_path_t* wave = cairo_copy_path(cr);
  cairo_translate(cr, 0.5, 0.7);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  cairo_stroke(cr);
  cairo_translate(cr, -0.5, -0.7);
  cairo_append_path(cr, wave);
  cairo_path_destroy(wave);
  SetColour(cr, InkColour());
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

Canvas PaintBackdrop(double scale) {
  Canvas canvas(kPanelWidth, kPanelHeight, scale);
  cairo_t* cr = canvas.Context();
  PaintEnclosure(cr, kPanelWidth, kPanelHeight, scale);
  PaintKnobLabels(cr, scale);
  PaintLowerFrame(cr);
  PaintName(cr);
  PaintMakerBadge(cr);
  PaintClippedWave(cr);
  PaintScrew(cr, 12.5, 12.5, 4.6, 0.35);
  PaintScrew(cr, kPanelWidth - 12.5, 12.5, 4.6, 1.1);
  PaintScrew(cr, 12.5, kPanelHeight - 12.5, 4.6, 0.8);
  PaintScrew(cr, kPanelWidth - 12.5, kPanelHeight - 12.5, 4.6, 0.15);
  return canvas;
}
