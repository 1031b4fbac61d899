// The editor-size choice on the about panel: a strip of three segments
// printed on the enamel in the panel's ink, "100 %", "150 %" and "200 %",
// the chosen one printed solid with its label left in the enamel's colour.
// Frame k shows choice k chosen. Outside the printing the frames are clear,
// so the plate shows through.
#include "fonts.h"
#include "paint_finish.h"
#include "painters.h"
#include "panel_layout.h"

namespace {

constexpr double kInset = 1.5;  // the outline's centre line from the frame's edge
constexpr double kRadius = 3.5;
constexpr double kLabelSize = 7.5;

// The x of the line between segments i - 1 and i (the outline's side for the first and last).
double SegmentEdge(int i) {
  if (i == 0) return kInset;
  if (i == kSizeChoiceCount) return kSizeChoiceWidth - kInset;
  return i * kSizeChoiceSegment + 0.5;
}

void PaintChoiceFrame(cairo_t* cr, double top, int chosen) {
  const Rgb ink = PaintColour();
  const Rgb enamel = Hex(0xfbf5e6);
  const double left = kInset, right = kSizeChoiceWidth - kInset;
  const double upper = top + kInset, lower = top + kSizeChoiceHeight - kInset;

  // The chosen segment printed solid, clipped to the rounded outline.
  cairo_save(cr);
  RoundedRectangle(cr, left, upper, right - left, lower - upper, kRadius);
  cairo_clip(cr);
  cairo_rectangle(cr, SegmentEdge(chosen), top, SegmentEdge(chosen + 1) - SegmentEdge(chosen), kSizeChoiceHeight);
  SetColour(cr, ink);
  cairo_fill(cr);
  cairo_restore(cr);

  cairo_set_line_width(cr, 1.0);
  RoundedRectangle(cr, left, upper, right - left, lower - upper, kRadius);
  for (int i = 1; i < kSizeChoiceCount; ++i) {
    cairo_move_to(cr, SegmentEdge(i), upper);
    cairo_line_to(cr, SegmentEdge(i), lower);
  }
  SetColour(cr, ink);
  cairo_stroke(cr);

  UseFont(cr, Face::TextBold, kLabelSize);
  for (int i = 0; i < kSizeChoiceCount; ++i) {
    const double centre = (SegmentEdge(i) + SegmentEdge(i + 1)) / 2;
    cairo_new_path(cr);
    TextPath(cr, kSizeChoiceLabels[i], centre, top + kSizeChoiceHeight / 2.0 + 2.7, 0.5);
    SetColour(cr, i == chosen ? enamel : ink);
    cairo_fill(cr);
  }
}

}  // namespace

Canvas PaintSizeChoice(double scale) {
  Canvas strip(kSizeChoiceWidth, kSizeChoiceHeight * kSizeChoiceCount, scale);
  cairo_t* cr = strip.Context();
  for (int frame = 0; frame < kSizeChoiceCount; ++frame) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, frame * kSizeChoiceHeight, kSizeChoiceWidth, kSizeChoiceHeight);
    cairo_clip(cr);
    PaintChoiceFrame(cr, frame * kSizeChoiceHeight, frame);
    cairo_restore(cr);
  }
  return strip;
}
