// The six pieces of artwork, each painted at its final pixel size for a
// scale (sizes given at 1x; at scale s each is Scaled(size, s)).
#pragma once

#include "canvas.h"

Canvas PaintBackdrop(double scale);    // 225 × 333, opaque
Canvas PaintKnobStrip(double scale);   // 50 × 3250: 65 frames, value 0 … 1
Canvas PaintFootSwitch(double scale);  // 40 × 80: up, pressed
Canvas PaintLed(double scale);         // 18 × 36: off, on
Canvas PaintAboutPanel(double scale);  // 210 × 174, opaque
Canvas PaintSizeChoice(double scale);  // 102 × 42: 100 %, 150 %, 200 % chosen

// A cross-head screw with a polished head, lit from the upper left.
void PaintScrew(cairo_t* cr, double cx, double cy, double radius, double slotAngle);

// The pedal at a scale, put together as the editor draws it: the knobs at the
// given values (Level, Drive, Low, Mid, High), the LED on or off, the foot
// switch up or down, and optionally the about panel with the size choice
// showing this scale chosen.
Canvas ComposePreview(double scale, const double knobValues[5], bool ledOn, bool footSwitchDown, bool aboutShown);
