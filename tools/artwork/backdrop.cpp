// The pedal's top face: a deep oxblood metallic enclosure with screws, the
// product name, the knob labels and the maker's badge, which opens the
// about panel.
#include "metal_flake.h"
#include "fonts.h"
#include "painters.h"
#include "panel_layout.h"
#include "paint_finish.h"

namespace {

constexpr double kKnobLabelGap = 27.5;  // knob centre to label baseline

void PaintKnobLabels(cairo_t* cr) {
  UseFont(cr, Face::Label, 7.6);
  for (const KnobPlace& knob : kKnobs) {
    const double cx = knob.spot.x + kKnobSize / 2.0;
    const double baseline = knob.spot.y + kKnobSize / 2.0 + kKnobLabelGap;
    PrintedText(cr, knob.label, cx, baseline, 0.5, 0.9);
  }
}

void PaintName(cairo_t* cr) {
  UseFont(cr, Face::Name, 35);
  PrintedText(cr, "Ostrabel", kPanelWidth / 2.0 + 0.5, 199, 0.5, 0.0);
  UseFont(cr, Face::Label, 7.0);
  PrintedText(cr, "GUITAR DISTORTION", kPanelWidth / 2.0 + 0.5, 214, 0.5, 2.0);
}

// A raised, brushed nameplate with the maker's name: the button that shows the about panel.
void PaintMakerBadge(cairo_t* cr) {
  const double x = kAboutTarget[0] + 0.5, y = kAboutTarget[1] + 0.5;
  const double w = kAboutTarget[2] - kAboutTarget[0] - 1.0, h = kAboutTarget[3] - kAboutTarget[1] - 1.0;
  PaintRaisedPlate(cr, x, y, w, h, 5.0);
  UseFont(cr, Face::Label, 11.5);
  EngravedText(cr, "tollerwyn", x + w / 2, y + h / 2 + 4.0, 0.5, 0.3);
}

}  // namespace

Canvas PaintBackdrop() {
  Canvas canvas(kPanelWidth, kPanelHeight);
  cairo_t* cr = canvas.Context();
  PaintEnclosure(cr, kPanelWidth, kPanelHeight);
  PaintKnobLabels(cr);
  PaintName(cr);
  PaintMakerBadge(cr);
  PaintScrew(cr, 12.5, 12.5, 4.6, 0.35);
  PaintScrew(cr, kPanelWidth - 12.5, 12.5, 4.6, 1.1);
  PaintScrew(cr, 12.5, kPanelHeight - 12.5, 4.6, 0.8);
  PaintScrew(cr, kPanelWidth - 12.5, kPanelHeight - 12.5, 4.6, 0.15);
  return canvas;
}
