// The pedal's parameters, each declared once: what the host sees (name,
// range, default, display), what it drives in the signal chain, and where its
// control sits on the editor. A parameter's index is its row. The effect
// defines its parameters and programs from this table (ostrabel.cpp), hands
// each change to the chain input the row names (Ostrabel::HandleParamChange)
// and places each control where the row says (editor_layout.cpp).
//
// A knob drag becomes a parameter change in IKnobControl::HandleMouseDrag
// (knob_controls.cpp), whose MarkChanged calls the core's
// SetParameterFromGUI, which sets the value, tells the host and calls
// Ostrabel::HandleParamChange.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/parameter.h"
#include "pedal_chain.h"

// What shows a parameter on the editor.
enum class ParamFace {
  Knob,        // a knob from the 65-frame strip, top-left corner at the place
  FootSwitch,  // the foot switch and its hidden toggle, top-left corner at the place
};

struct PedalParameter {
  const char* name = "";
  // ParamKindEnum: whole values from 0 to the maximum, one text each;
  // minimum and step then play no part.
  ParamKind kind = ParamKindDouble;
  double defaultValue = 0.0;
  double minimum = 0.0;
  double maximum = 1.0;
  double step = 0.001;  // also gives the digits shown after the point
  const char* label = "";
  double shape = 1.0;              // exponent of the normalised mapping; 1 is linear
  bool displayNegated = false;     // the host display shows the value with its sign turned
  const char* valueTexts[2] = {};  // an enumerated parameter's texts for 0 and 1
  PedalParam drives = LevelParam;  // the chain input the value goes to
  ParamFace face = ParamFace::Knob;
  std::int32_t x = 0;  // the control's place on the editor
  std::int32_t y = 0;
};

inline constexpr PedalParameter kPedalParameters[] = {
    {.name = "Level",
     .defaultValue = 0.5,
     .minimum = 0.0,
     .maximum = 1.0,
     .step = 0.001,
     .drives = LevelParam,  // output gain
     .face = ParamFace::Knob,
     .x = 6,
     .y = 106},
    {.name = "Drive",
     .defaultValue = 0.5,
     .minimum = 0.0,
     .maximum = 1.0,
     .step = 0.001,
     .drives = DriveParam,  // gain before two of the three clippers
     .face = ParamFace::Knob,
     .x = 170,
     .y = 106},
    {.name = "Low",
     .defaultValue = 0.5,
     .minimum = 0.0,
     .maximum = 1.0,
     .step = 0.001,
     .drives = LowParam,  // 200 Hz tone band, -10 dB to +30 dB
     .face = ParamFace::Knob,
     .x = 44,
     .y = 84},
    {.name = "Mid",
     .defaultValue = 0.5,
     .minimum = 0.0,
     .maximum = 1.0,
     .step = 0.001,
     .drives = MidParam,  // 1200 Hz tone band, -18 dB to +18 dB
     .face = ParamFace::Knob,
     .x = 88,
     .y = 71},
    {.name = "High",
     .defaultValue = 0.5,
     .minimum = 0.0,
     .maximum = 1.0,
     .step = 0.001,
     .drives = HighParam,  // 6000 Hz tone band, -18 dB to +18 dB
     .face = ParamFace::Knob,
     .x = 131,
     .y = 84},
    {.name = "Effect",
     .kind = ParamKindEnum,
     .defaultValue = 1.0,
     .maximum = 1.0,
     .valueTexts = {"Off", "On"},
     .drives = EffectParam,  // processing, or the plain sum of the inputs
     .face = ParamFace::FootSwitch,
     .x = 93,
     .y = 228},
};

inline constexpr std::int32_t kNumPedalParameters = std::int32_t(std::size(kPedalParameters));

// The one parameter the foot switch toggles.
constexpr std::int32_t FindFootSwitchParam() {
  std::int32_t found = -1;
  for (std::int32_t i = 0; i < kNumPedalParameters; ++i)
    if (kPedalParameters[i].face == ParamFace::FootSwitch) found = found < 0 ? i : -2;
  return found;
}
inline constexpr std::int32_t kFootSwitchParam = FindFootSwitchParam();
static_assert(kFootSwitchParam >= 0, "exactly one parameter has the foot switch");
