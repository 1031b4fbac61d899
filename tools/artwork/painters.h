// The five pieces of artwork, each painted at its final pixel size.
#pragma once

#include "canvas.h"

Canvas PaintBackdrop();    // 225 × 333, opaque
Canvas PaintKnobStrip();   // 50 × 3250: 65 frames, value 0 … 1
Canvas PaintFootSwitch();  // 40 × 80: up, pressed
Canvas PaintLed();         // 18 × 36: off, on
Canvas PaintAboutPanel();  // 210 × 174, opaque

// A cross-head screw with a polished head, lit from the upper left.
void PaintScrew(cairo_t* cr, double cx, double cy, double radius, double slotAngle);

// The pedal at the given knob values (Level, Drive, Low, Mid, High) with
// the LED on or off, the foot switch up, and optionally the about panel shown.
Canvas ComposePreview(const double knobValues[5], bool ledOn, bool footSwitchDown, bool aboutShown);
